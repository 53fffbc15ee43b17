/*
 * Names the sky component and its gradient in the type registry.
 */
#include "platform/render/SkyRenderer.h"

#include "platform/scene/TypeBuilder.h"

void SkyRenderer::RegisterType() {
    TypeRegistry::Instance().Register<SkyRenderer>("SkyRenderer").Field("m_gradient", &SkyRenderer::m_gradient);
}
