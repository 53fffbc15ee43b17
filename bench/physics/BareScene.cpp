#include "BareScene.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "DebrisLayout.h"

namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

BareScene::BareScene(bool withDebris) {
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get());
    m_world->setGravity(btVector3(0, -9.81f, 0));

    m_shapes.push_back(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 500)));
    AddBody(m_shapes.back().get(), 0, 0, -0.5f, 200);
    m_shapes.push_back(std::make_unique<btEmptyShape>());
    m_hero = AddBody(m_shapes.back().get(), 1, 0, DebrisLayout::HeroHeight, 0);
    m_hero->setGravity(btVector3(0, 0, 0));
    if (!withDebris) return;

    // The engine's hull: the rock's corners shrunk by the margin.
    const std::vector<glm::vec3> points = DebrisLayout::RockPoints();
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), CONVEX_DISTANCE_MARGIN, 0.25f);
    m_rockPoints.assign(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
    const btScalar s = DebrisLayout::RockScale;
    m_shapes.push_back(std::make_unique<btConvexPointCloudShape>(
        m_rockPoints.data(), static_cast<int>(m_rockPoints.size()), btVector3(s, s, s)));
    for (int i = 0; i < DebrisLayout::DebrisCount; ++i) {
        const glm::vec3 at = DebrisLayout::DebrisStart(i);
        m_debris.push_back(AddBody(m_shapes.back().get(), 1, at.x, at.y, at.z));
    }
}

BareScene::~BareScene() {
    for (auto& body : m_bodies) m_world->removeRigidBody(body.get());
}

btRigidBody* BareScene::AddBody(btCollisionShape* shape, float mass, float x, float y, float z) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(x, y, z));
    m_bodies.push_back(std::make_unique<btRigidBody>(info));
    m_world->addRigidBody(m_bodies.back().get());
    return m_bodies.back().get();
}

void BareScene::Step() {
    if (m_hero->getWorldTransform().getOrigin().z() > DebrisLayout::CourseLength) {
        btTransform start(btQuaternion::getIdentity(), btVector3(0, DebrisLayout::HeroHeight, 0));
        m_hero->setWorldTransform(start);
        m_hero->setInterpolationWorldTransform(start);
    }
    m_hero->setLinearVelocity(btVector3(0, 0, DebrisLayout::HeroSpeed));
    m_hero->activate(true);
    const btVector3 from = m_hero->getWorldTransform().getOrigin();
    const btVector3 to = from - btVector3(0, 400, 0);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    m_world->rayTest(from, to, ray);
    if (m_steps++ % DebrisLayout::RelaunchEvery == 0) {
        for (size_t i = 0; i < m_debris.size(); ++i) {
            const int n = static_cast<int>(i);
            btTransform start(btQuaternion::getIdentity(), Bt(DebrisLayout::DebrisStart(n)));
            m_debris[i]->setWorldTransform(start);
            m_debris[i]->setInterpolationWorldTransform(start);
            m_debris[i]->setLinearVelocity(Bt(DebrisLayout::DebrisVelocity(n)));
            m_debris[i]->setAngularVelocity(Bt(DebrisLayout::DebrisSpin(n)));
            m_debris[i]->activate(true);
        }
    }
    m_world->stepSimulation(DebrisLayout::Step, 0, DebrisLayout::Step);
}
