/*
 * Registers the component's mesh field under the name that scene data uses.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/RenderCodecs.h"
#include "platform/scene/TypeBuilder.h"

void MeshFilter::RegisterType() {
    TypeRegistry::Instance().Register<MeshFilter>("MeshFilter").Field("m_mesh", &MeshFilter::m_mesh);
}
