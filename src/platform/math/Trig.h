#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Sine, cosine and their inverses made of additions, multiplications,
// divisions and square roots alone, which IEEE arithmetic rounds the same way
// everywhere. The C libraries do not agree: glibc and the browser build's musl
// give a different last bit for one float argument in a hundred, and a flight
// turned by them would part ways between the desktop and the browser. Every
// value that steers a run (the hero's pitch and climb, the collider meshes)
// comes from these. Each is within one unit in the last place of the exact
// value; all of them give NaN for NaN.
namespace Math {

float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);
// Outside [-1, 1]: NaN.
float Acos(float x);
float Asin(float x);

// The rotation of `radians` about the unit vector `axis`.
glm::quat AngleAxis(float radians, const glm::vec3& axis);

}  // namespace Math
