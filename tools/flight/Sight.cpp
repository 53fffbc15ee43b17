/*
 * Decides whether a world point can be seen: it must lie between the camera's clip depths, project
 * inside the screen, and have a clear ray from the eye. The eye is read once, on construction,
 * while the projection asks the camera anew, so make a new Sight after the camera moves.
 */
#include "Sight.h"

#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

Sight::Sight(glm::ivec2 screen) : m_screen(screen) {
    if (const Camera* camera = Camera::Main()) {
        m_eye = camera->GetNode()->Position();
        m_ok = true;
    }
}

bool Sight::Sees(const glm::vec3& point) const {
    if (!m_ok) return false;
    const Camera* camera = Camera::Main();
    const glm::vec3 s = camera->WorldToScreenPoint(point, m_screen);
    if (s.z < camera->m_nearClip || s.z > camera->m_farClip) return false;
    if (s.x < 0.0f || s.x > m_screen.x || s.y < 0.0f || s.y > m_screen.y) return false;
    // Hidden by a hill, a canyon's wall or a rock in between.
    static const int solid = Layers::GetMask({"Default", "Ground", "PlatformCollider"});
    const glm::vec3 to = point - m_eye;
    const float distance = glm::length(to);
    if (distance < 1e-3f) return true;
    RaycastHit hit;
    // The ray stops half a unit short, so the surface the point itself lies on does not hide it.
    return !Physics::Raycast(m_eye, to / distance, distance - 0.5f, solid, hit);
}
