#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Conventions: +y up, +z forward, +x right. Euler angles in degrees;
// Euler(x, y, z) rotates about z, then x, then y. Interpolation factors clamp to [0, 1].
namespace Math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * Clamp01(t); }

glm::quat Euler(float x, float y, float z);
inline glm::quat Euler(const glm::vec3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles of a rotation, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& q);

// Rotation of `radians` about the x axis ("pitch by").
glm::quat Pitch(float radians);
// The rotation that looks along `direction` (its +z there), with no roll.
glm::quat LookRotation(const glm::vec3& direction);

// Normalised linear interpolation of rotations.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical interpolation of vectors: direction by angle, length linearly.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance);
// The zero vector normalises to zero.
glm::vec3 SafeNormalize(const glm::vec3& v);

}  // namespace Math
