/*
 * Builds a Bullet world from its parts, fills it with bodies whose shapes it owns, and steps it.
 * AddBody hands out raw pointers that last as long as this object, and Relaunch takes such
 * pointers to start the bodies again.
 */
#include "support/BareWorld.h"

#include <btBulletDynamicsCommon.h>

BareWorld::BareWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get())) {
    m_world->setGravity(btVector3(0, -9.81f, 0));
}

BareWorld::~BareWorld() {
    // The bodies are destroyed before m_world, being declared after it, so they must leave it
    // first.
    for (auto& body : m_bodies) m_world->removeRigidBody(body.get());
}

btRigidBody* BareWorld::AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(at);
    m_shapes.push_back(std::move(shape));
    m_bodies.push_back(std::make_unique<btRigidBody>(info));
    m_world->addRigidBody(m_bodies.back().get());
    return m_bodies.back().get();
}

void BareWorld::Relaunch(const std::vector<btRigidBody*>& bodies, const Throw& how) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        btVector3 start, velocity, spin;
        how(static_cast<int>(i), start, velocity, spin);
        const btTransform pose(btQuaternion::getIdentity(), start);
        bodies[i]->setWorldTransform(pose);
        // Bullet keeps this pose apart from the world pose, so it would otherwise stay at the old
        // place.
        bodies[i]->setInterpolationWorldTransform(pose);
        bodies[i]->setLinearVelocity(velocity);
        bodies[i]->setAngularVelocity(spin);
        // A sleeping body would not move with its new velocity until woken.
        bodies[i]->activate(true);
    }
}

void BareWorld::RayDown(const btVector3& from, float length) {
    const btVector3 to = from - btVector3(0, length, 0);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    m_world->rayTest(from, to, ray);
}

// With no sub-steps allowed, Bullet takes one step of exactly dt and carries no time over.
void BareWorld::Step(float dt) { m_world->stepSimulation(dt, 0, dt); }
