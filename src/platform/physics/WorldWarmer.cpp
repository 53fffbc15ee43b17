/*
 * Grows the physics buffers ahead of play, so that later steps need fewer allocations. Warm
 * reserves the world's own lists, takes the real objects and joints out of the Bullet world, lets
 * RunPile simulate a temporary heap of boxes, and then puts everything back. The order matters:
 * joints leave before the bodies they link and return after them.
 */
#include "platform/physics/WorldWarmer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerContacts.h"

void WorldWarmer::Warm(PhysicsWorld& w) {
    w.m_needsWarm = false;
    w.Flush();
    const size_t colliders = std::max<size_t>(w.m_colliders.size(), 64);
    w.m_contacts->Reserve(4 * colliders);
    w.m_found.reserve(4 * colliders);
    w.m_pendingColliders.reserve(colliders);
    // The broadphase's pair search grows its stack by doubling; give it room
    // for deep trees up front.
    for (btDbvt& set : w.m_broadphase->m_sets) set.m_stkStack.reserve(16 * btDbvt::DOUBLE_STACKSIZE);
    // Our objects step aside while a throwaway pile runs through the same
    // world: Bullet's arrays and pools keep the size the pile gave them.
    struct Taken {
        btCollisionObject* object;
        int group;
        int mask;
    };
    // Group and mask are copied because removing an object destroys its broadphase proxy. The copy
    // also spares the loops from walking an array that shrinks under them.
    std::vector<Taken> taken;
    btCollisionObjectArray& objects = w.m_world->getCollisionObjectArray();
    taken.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        taken.push_back({objects[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
    }
    for (Joint* j : w.m_joints)
        if (j->m_joined) w.m_world->removeConstraint(j->m_constraint.get());
    for (const Taken& t : taken) w.m_world->removeCollisionObject(t.object);
    RunPile(w);
    for (const Taken& t : taken) {
        // Rigid bodies need their own call, since addCollisionObject would not enter them in the
        // list of bodies to simulate.
        if (btRigidBody* body = btRigidBody::upcast(t.object))
            w.m_world->addRigidBody(body, t.group, t.mask);
        else
            w.m_world->addCollisionObject(t.object, t.group, t.mask);
    }
    for (Joint* j : w.m_joints)
        if (j->m_joined) w.m_world->addConstraint(j->m_constraint.get(), !j->EnableCollision());
}

void WorldWarmer::RunPile(PhysicsWorld& w) {
    // Twice as many boxes as the scene has bodies, in touching rows on a floor.
    const int count = std::max<int>(64, 2 * static_cast<int>(w.m_bodies.size()));
    // Boxes stand two to a column, so 64 boxes make 32 columns and a side of ceil(sqrt(32)) = 6.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) / 2.0f)));
    const btVector3 far(0, -1.0e4f, 0);
    btBoxShape floorShape(btVector3(side + 2.0f, 0.5f, side + 2.0f));
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), far));
    w.m_world->addRigidBody(&floor);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    boxes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto box =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &boxShape, inertia));
        const int column = i / 2;
        // The floor's top is at 0.5 and a lower box's bottom at 0.99 - 0.5 = 0.49. That overlap of
        // 0.01, repeated between the two layers, gives contacts from the first step.
        const btVector3 at(static_cast<float>(column % side) - side * 0.5f, 0.99f + (i % 2) * 0.99f,
                           static_cast<float>(column / side) - side * 0.5f);
        box->setWorldTransform(btTransform(btQuaternion::getIdentity(), far + at));
        w.m_world->addRigidBody(box.get());
        boxes.push_back(std::move(box));
    }
    // With 0 substeps allowed, Bullet runs exactly one step of the given length per call.
    for (int i = 0; i < 8; ++i) w.m_world->stepSimulation(w.m_stepLength, 0, w.m_stepLength);
    // The world holds plain pointers to these bodies, so they must leave it before they are
    // destroyed on return.
    for (auto& box : boxes) w.m_world->removeRigidBody(box.get());
    w.m_world->removeRigidBody(&floor);
}
