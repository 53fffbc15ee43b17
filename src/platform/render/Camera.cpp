/*
 * Turns a node's pose and the lens fields into view and projection matrices, and maps points
 * between world and screen. The enabled cameras register themselves in EnabledList, from which the
 * main one is chosen on each request. Drawing takes its pose from PoseHistory, while the point
 * conversions use the node's current pose, so the two can differ within a frame.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/MathUtil.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

glm::mat4 Camera::ViewMatrix() const {
    const Node* n = GetNode();
    // Scale plays no part in a view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), n->Position()) * glm::mat4_cast(n->Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: the view looks along +z.
    return glm::perspectiveLH_NO(m_fieldOfView * Math::Deg2Rad, aspect > 0.0f ? aspect : 1.0f, m_nearClip, m_farClip);
}

glm::mat4 Camera::ViewProjection(const glm::vec2& screenSize) const {
    return ProjectionMatrix(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f) * ViewMatrix();
}

glm::mat4 Camera::DrawViewProjection(const glm::vec2& screenSize) const {
    glm::vec3 position;
    glm::quat rotation;
    // Only the pose differs from ViewProjection; the projection is the same.
    PoseHistory::DrawPoseOf(*GetNode(), position, rotation);
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
    return ProjectionMatrix(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f) * view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const glm::vec4 clip = ViewProjection(screenSize) * glm::vec4(world, 1.0f);
    const float depth = (ViewMatrix() * glm::vec4(world, 1.0f)).z;
    // In this projection w is the distance along the view axis, so a point in the camera's own
    // plane has no place on the screen and the division must be skipped.
    if (std::abs(clip.w) < 1e-7f) return {0.0f, 0.0f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Screen y grows downwards, hence the flip: ndc y 1 gives 0, and -1 gives the full height.
    // Points behind the camera also get coordinates; their negative depth tells them apart.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, Screen::Size()); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float tanHalf = std::tan(m_fieldOfView * Math::Deg2Rad * 0.5f);
    const float nx = screen.x / screenSize.x * 2.0f - 1.0f;
    const float ny = 1.0f - screen.y / screenSize.y * 2.0f;
    // On an 800 by 600 screen with a 60 degree view, (800, 300, 10) gives nx 1 and ny 0, so local
    // is about (7.7, 0, 10).
    const glm::vec3 local(nx * tanHalf * aspect * screen.z, ny * tanHalf * screen.z, screen.z);
    const Node* n = GetNode();
    return n->Position() + n->Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return ScreenToWorldPoint(screen, Screen::Size()); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    // Null when no camera is enabled; among equal depths the one enabled earliest wins, as only a
    // greater depth replaces it.
    for (Camera* c : EnabledList<Camera>::All())
        if (!best || c->m_depth > best->m_depth) best = c;
    return best;
}

void Camera::OnEnable() {
    EnabledList<Camera>::Add(this);
    m_poseTrack.Start(*GetNode());
}

void Camera::OnDisable() {
    m_poseTrack.Stop();
    EnabledList<Camera>::Remove(this);
}

void Camera::RegisterType() {
    TypeRegistry::Instance()
        .Register<Camera>("Camera")
        .Field("m_fieldOfView", &Camera::m_fieldOfView)
        .Field("m_nearClip", &Camera::m_nearClip)
        .Field("m_farClip", &Camera::m_farClip)
        .Field("m_fogStart", &Camera::m_fogStart)
        .Field("m_fogEnd", &Camera::m_fogEnd)
        .Field("m_depth", &Camera::m_depth);
}
