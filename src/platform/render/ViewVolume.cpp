/*
 * Extracts the bounding planes of a view-projection matrix and rejects spheres and boxes that lie
 * wholly behind one of them.
 */
#include "platform/render/ViewVolume.h"

void ViewVolume::Set(const glm::mat4& m) {
    const glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                               glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the last row
    // plus or minus another.
    const glm::vec4 raw[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                              rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    m_count = 0;
    for (const glm::vec4& p : raw) {
        const float len = glm::length(glm::vec3(p));
        // Unit normals make the dot products true distances. Planes without a direction are
        // dropped.
        if (len > 0.0f) m_planes[m_count++] = p / len;
    }
}

bool ViewVolume::SphereVisible(const glm::vec3& c, float r) const {
    for (int i = 0; i < m_count; ++i)
        if (glm::dot(glm::vec3(m_planes[i]), c) + m_planes[i].w < -r) return false;
    // May be true for a shape just outside a corner, but not false for a visible one.
    return true;
}

bool ViewVolume::BoxVisible(const glm::vec3& centre, const glm::vec3& extent) const {
    for (int i = 0; i < m_count; ++i) {
        const glm::vec3 n(m_planes[i]);
        // The box's corner farthest along the plane's normal decides.
        if (glm::dot(n, centre) + m_planes[i].w < -glm::dot(glm::abs(n), extent)) return false;
    }
    return true;
}
