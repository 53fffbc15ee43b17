#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

class Collider;

// Queries of the running engine's physics world. Layer masks have a bit per
// layer (see Layers); triggers are left out unless `hitTriggers`.
class Physics {
public:
    // The first collider along the ray within `maxDistance`. A ray that starts
    // inside a collider does not hit it.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, bool hitTriggers = false);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit);
    // Every collider that overlaps the ball; `out` is cleared first. Returns the count.
    static int OverlapSphere(const glm::vec3& centre, float radius, int layerMask, std::vector<Collider*>& out,
                             bool hitTriggers = false);
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
};
