#pragma once
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <LinearMath/btTransform.h>

class btCollisionDispatcher;
class btCollisionObject;

// Exact tests between two collision objects at their current poses: GJK for
// convex pairs, Bullet's pooled algorithms (no allocation once the pools are
// warm) when one is a triangle mesh.
class NarrowPhase {
public:
    explicit NarrowPhase(btCollisionDispatcher& dispatcher) : m_dispatcher(dispatcher) {}

    // The shapes overlap or touch.
    bool Touching(const btCollisionObject& a, const btCollisionObject& b) const;
    // `mover`'s shape, moved in a straight line from `from` to `to`, meets `other`.
    // Needs a convex mover.
    bool Sweeps(const btCollisionObject& mover, const btTransform& from, const btTransform& to,
                const btCollisionObject& other) const;
    // Whether a triangle of `mesh` (a concave shape) may lie in the world box:
    // a triangle mesh tells none outside the box; anything else may.
    bool TrianglesIn(const btCollisionObject& mesh, const btVector3& min, const btVector3& max) const;
    // The segment meets `target` before `fraction` (0 at from, 1 at to); then
    // `fraction` and `normal` describe the hit.
    bool Ray(const btCollisionObject& target, const btVector3& from, const btVector3& to, btScalar& fraction,
             btVector3& normal) const;

private:
    btCollisionDispatcher& m_dispatcher;
    btDispatcherInfo m_info;
};
