/*
 * Lights join a shared list when enabled and leave it when disabled; Main takes the front of that
 * list, or null when it is empty.
 */
#include "platform/render/Light.h"

#include "platform/render/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

// Follows the node's rotation; the light stores no direction of its own.
glm::vec3 Light::Direction() const { return GetNode()->Forward(); }

Light* Light::Main() {
    const auto& all = EnabledList<Light>::All();
    return all.empty() ? nullptr : all.front();
}

void Light::OnEnable() { EnabledList<Light>::Add(this); }

void Light::OnDisable() { EnabledList<Light>::Remove(this); }

void Light::RegisterType() {
    TypeRegistry::Instance()
        .Register<Light>("Light")
        .Field("m_color", &Light::m_color)
        .Field("m_intensity", &Light::m_intensity)
        .Field("m_ambientSky", &Light::m_ambientSky)
        .Field("m_ambientGround", &Light::m_ambientGround);
}
