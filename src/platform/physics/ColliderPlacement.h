#pragma once

class Collider;
class PhysicsWorld;
class RigidBody;

// Where a collider stands in the physics world: on the body it belongs to (a
// shape of the body, or a trigger moved with it), as a static object of
// Bullet's, and in the world's tree of triggers. The world brings a queued
// collider in by Resolve and takes one out by Unplace.
class ColliderPlacement {
public:
    // Builds its shape if needed and places it on its body, or alone.
    static void Resolve(PhysicsWorld& w, Collider& collider);
    static void Place(PhysicsWorld& w, Collider& collider, RigidBody* body);
    static void Unplace(PhysicsWorld& w, Collider& collider);
    // Its boxes in Bullet's broadphase and in the trigger tree, where it stands now.
    static void UpdateBounds(PhysicsWorld& w, Collider& collider);
    // The enabled body on its node or the nearest parent with one.
    static RigidBody* FindBody(const Collider& collider);
};
