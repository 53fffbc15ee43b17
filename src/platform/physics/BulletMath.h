/*
 * Copies vectors, quaternions and poses between the two libraries component by component, with no
 * change of axes or units.
 */
#pragma once
#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Conversions between the engine's GLM values and Bullet's.
inline btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
// Bullet takes w last, GLM's constructor takes it first.
inline btQuaternion ToBullet(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
