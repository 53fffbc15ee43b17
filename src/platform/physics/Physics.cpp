/*
 * Forwards static calls to the one world that PhysicsWorld::Instance() returns, so even reading
 * gravity makes the world on first use and throws std::logic_error when no engine is running.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Layers.h"

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, bool hitTriggers) {
    return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

// Takes its mask from Layers::DefaultRaycastLayers() on each call and leaves `hitTriggers` at
// false, so triggers never count here.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit) {
    return Raycast(origin, direction, maxDistance, Layers::DefaultRaycastLayers(), hit);
}

int Physics::OverlapSphere(const glm::vec3& centre, float radius, int layerMask, std::vector<Collider*>& out,
                           bool hitTriggers) {
    return PhysicsWorld::Instance().OverlapSphere(centre, radius, layerMask, out, hitTriggers);
}

glm::vec3 Physics::Gravity() { return PhysicsWorld::Instance().Gravity(); }

void Physics::SetGravity(const glm::vec3& gravity) { PhysicsWorld::Instance().SetGravity(gravity); }
