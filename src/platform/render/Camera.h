#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/PoseHistory.h"

// A perspective view along its node's forward (+z) axis. Screen points are in
// pixels from the top left; their z is the distance in front of the camera.
// Fog fades what lies between the fog distances towards the sky behind it.
class Camera : public Component {
public:
    float m_fieldOfView = 60.0f;  // vertical, degrees
    float m_nearClip = 0.3f;
    float m_farClip = 1000.0f;
    float m_fogStart = 0.0f;  // fog off while the end is not beyond the start
    float m_fogEnd = 0.0f;
    int m_depth = 0;  // the main camera is the enabled one of the highest depth

    float fieldOfView() const { return m_fieldOfView; }
    void fieldOfView(float degrees) { m_fieldOfView = degrees; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(const glm::vec2& screenSize) const;
    // The view it is drawn with: between the last two physics steps when the
    // camera moves in them (PoseHistory); everything else uses the views above.
    glm::mat4 DrawViewProjection(const glm::vec2& screenSize) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;  // on the current screen
    // The world point at `distance` in front of the camera under a screen point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, const glm::vec2& screenSize) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterType();

private:
    PoseTrack m_poseTrack;
};
