/*
 * Builds rotations, takes them apart, and interpolates vectors and rotations, with no state kept.
 * LookRotation leaves its quaternion to Euler, and EulerAngles reads angles from the matrix of
 * that same product, so the multiplication order and the entries read must change together.
 */
#include "platform/math/MathUtil.h"

#include <cmath>

#include "platform/math/Trig.h"

namespace Math {

glm::quat Euler(float x, float y, float z) {
    const glm::quat qx = AngleAxis(x * Deg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = AngleAxis(y * Deg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = AngleAxis(z * Deg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9 rounds to 360 when 360 is
// added, and the last test turns that into 0.
static float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

glm::quat LookRotation(const glm::vec3& direction) {
    const glm::vec3 d = SafeNormalize(direction);
    if (d == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    // A positive turn about x tips +z downwards, hence the minus: straight down gives pitch 90.
    const float pitch = std::asin(Clamp(-d.y, -1.0f, 1.0f)) * Rad2Deg;
    const float yaw = std::atan2(d.x, d.z) * Rad2Deg;
    return Euler(pitch, yaw, 0.0f);
}

glm::vec3 EulerAngles(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    const float s = -r(1, 2);
    float x, y, z;
    // Within about 0.26 degrees of straight up or down, y and z turn about the same axis. All of
    // it goes to y: (90, 30, 10) comes back as (90, 20, 0).
    if (s > 0.99999f || s < -0.99999f) {
        x = std::copysign(90.0f, s);
        y = Atan2(-r(2, 0), r(0, 0)) * Rad2Deg;
        z = 0.0f;
    } else {
        x = Asin(s) * Rad2Deg;
        y = Atan2(r(0, 2), r(2, 2)) * Rad2Deg;
        z = Atan2(r(1, 0), r(1, 1)) * Rad2Deg;
    }
    return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

glm::quat Pitch(float radians) { return AngleAxis(radians, glm::vec3(1, 0, 0)); }

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    // Take the short way round.
    const glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    const float len = glm::length(r);
    return len > 0.0f ? r / len : glm::quat(1, 0, 0, 0);
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A vector this short has no usable direction to turn.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 da = a / la;
    const glm::vec3 db = b / lb;
    const float cosAngle = Clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = Acos(cosAngle);
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return da * length;
    glm::vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any axis perpendicular to a.
        axis = glm::cross(da, glm::vec3(1, 0, 0));
        // When a lies along x, that product is zero as well.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(da, glm::vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    const glm::vec3 dir = AngleAxis(angle * t, axis) * da;
    return dir * length;
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
    const glm::vec3 d = to - from;
    const float dist = glm::length(d);
    // The zero test keeps a negative maxDistance from dividing by zero.
    if (dist <= maxDistance || dist == 0.0f) return to;
    return from + d / dist * maxDistance;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

}  // namespace Math
