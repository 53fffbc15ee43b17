/*
 * Replaces the node's local rotation with an accumulated angle about z; the defaults give 360 / 8
 * = 45 degrees a second, and a period of zero or less stops it.
 */
#include "ui/Spin.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void Spin::OnUpdate() {
    if (m_period <= 0.0f) return;
    m_angle = std::fmod(m_angle + m_degrees / m_period * Engine::Get().GetClock().DeltaTime(), 360.0f);
    GetNode()->SetLocalRotation(glm::angleAxis(glm::radians(m_angle), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Spin::RegisterType() {
    TypeRegistry::Instance().Register<Spin>("Spin").Field("m_period", &Spin::m_period).Field("m_degrees", &Spin::m_degrees);
}
