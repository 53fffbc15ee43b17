#pragma once
#include <glm/glm.hpp>

// The view volume of a view-projection matrix as six planes facing in,
// worked out once a frame, to test what is worth drawing against.
class ViewVolume {
public:
    void Set(const glm::mat4& viewProj);
    bool SphereVisible(const glm::vec3& centre, float radius) const;
    // A box by its centre and half sizes along the world's axes.
    bool BoxVisible(const glm::vec3& centre, const glm::vec3& extent) const;

private:
    glm::vec4 m_planes[6]{};
    int m_count = 0;
};
