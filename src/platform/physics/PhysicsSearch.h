#pragma once
#include <vector>

#include <glm/glm.hpp>

class btBroadphaseProxy;
class btVector3;
class Collider;
class PhysicsWorld;
struct RaycastHit;

// The physics world's searches for colliders: the trigger contacts a fixed
// step finds (each trigger, and each solid some trigger can meet, swept from
// its pose at the step's start to its new one against the trees of triggers
// and of everything else) and the queries' rays and spheres.
class PhysicsSearch {
public:
    static void FindTriggerPairs(PhysicsWorld& w);
    static bool Raycast(PhysicsWorld& w, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, bool hitTriggers);
    static int OverlapSphere(PhysicsWorld& w, const glm::vec3& centre, float radius, int layerMask, std::vector<Collider*>& out,
                             bool hitTriggers);
    // The collider's box where it stands now.
    static void Bounds(const Collider& collider, btVector3& min, btVector3& max);

private:
    struct MoverBounds;
    static void FreshPose(Collider& c);
    static void TestMover(PhysicsWorld& w, Collider& mover);
    static void TestPair(PhysicsWorld& w, Collider& mover, const MoverBounds& bounds, Collider& other);
    template <class F>
    static void ForEachCollider(const btBroadphaseProxy& proxy, F&& f);
};
