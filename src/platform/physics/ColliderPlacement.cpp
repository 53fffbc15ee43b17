/*
 * Puts colliders into the world's structures and takes them out again. Resolve finds the owning
 * body, and when that or the shape has changed it unplaces the collider, builds it and places it:
 * static solids become Bullet objects, solids on a body are attached to it, and triggers go into a
 * separate tree. UpdateBounds refreshes the boxes of a collider already placed.
 */
#include "platform/physics/ColliderPlacement.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSearch.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

namespace {

constexpr btScalar TriggerTreeMargin = btScalar(0.05);

}  // namespace

RigidBody* ColliderPlacement::FindBody(const Collider& collider) {
    // A body with a negative index is passed over and the search goes on upwards.
    for (const Node* n = collider.GetNode(); n; n = n->Parent())
        if (RigidBody* body = n->GetComponent<RigidBody>(); body && body->m_index >= 0) return body;
    return nullptr;
}

void ColliderPlacement::Resolve(PhysicsWorld& w, Collider& collider) {
    if (collider.m_id == 0) return;
    RigidBody* body = FindBody(collider);
    if (collider.m_placed && collider.m_body == body && !collider.m_shapeDirty) return;
    const bool bodyChanged = collider.m_body != body;
    // Has to come before m_body changes, since it detaches from the old body.
    Unplace(w, collider);
    if (bodyChanged && collider.ShapeFollowsBody()) collider.m_shapeDirty = true;
    collider.m_body = body;  // the mesh collider's shape depends on it
    if (!collider.Build()) {
        collider.m_body = nullptr;
        return;
    }
    Place(w, collider, body);
}

void ColliderPlacement::Place(PhysicsWorld& w, Collider& collider, RigidBody* body) {
    if (body) {
        body->AttachCollider(collider);
        if (!collider.IsTrigger()) {
            // The body leaves the world because its solid shapes change, and the flag records
            // that.
            w.RemoveFromWorld(*body);
            w.m_bodiesDirty = true;
        }
    } else {
        collider.m_body = nullptr;
        // The pose below is read from the node now, so transform changes up to this stamp count as
        // followed.
        collider.m_syncedStamp = Node::LatestTransformStamp();
        collider.SetPose(collider.NodeTransform());
        // Equal poses mean a new collider has not moved in this step.
        collider.m_stepStart = collider.Pose();
        if (!collider.IsTrigger()) {
            w.m_world->addCollisionObject(collider.Object(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter);
            collider.Object()->setActivationState(ISLAND_SLEEPING);
            collider.m_inBulletWorld = true;
        }
    }
    if (collider.IsTrigger() && (!body || body->m_simulated)) {
        btVector3 min, max;
        PhysicsSearch::Bounds(collider, min, max);
        collider.m_leaf = w.m_triggerTree->insert(btDbvtVolume::FromMM(min, max), &collider);
        // Kept so that Unplace lowers the same layer's count even if the node has changed layer
        // since.
        collider.m_leafLayer = collider.GetNode()->Layer();
        ++w.m_triggersOnLayer[collider.m_leafLayer];
    }
    collider.m_placed = true;
}

void ColliderPlacement::Unplace(PhysicsWorld& w, Collider& collider) {
    if (!collider.m_placed) return;
    if (RigidBody* body = collider.m_body) {
        if (!collider.IsTrigger()) {
            w.RemoveFromWorld(*body);
            w.m_bodiesDirty = true;
        }
        body->DetachCollider(collider);
    }
    if (collider.m_inBulletWorld) {
        w.m_world->removeCollisionObject(collider.Object());
        collider.m_inBulletWorld = false;
    }
    if (collider.m_leaf) {
        w.m_triggerTree->remove(collider.m_leaf);
        collider.m_leaf = nullptr;
        --w.m_triggersOnLayer[collider.m_leafLayer];
    }
    collider.m_placed = false;
}

void ColliderPlacement::UpdateBounds(PhysicsWorld& w, Collider& collider) {
    if (collider.m_inBulletWorld) w.m_world->updateSingleAabb(collider.Object());
    if (collider.m_leaf) {
        btVector3 min, max;
        PhysicsSearch::Bounds(collider, min, max);
        btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
        // The tree leaves the leaf alone while the new box fits in the old one; otherwise it grows
        // the box by the margin, so small moves cost little.
        w.m_triggerTree->update(collider.m_leaf, volume, TriggerTreeMargin);
    }
}
