/*
 * Builds the ground, a hero body with an empty shape and, if asked, the rock debris straight in a
 * Bullet world, then drives them by hand. Each Step wraps the hero, sets its velocity, casts its
 * ray and relaunches the debris when due. The world advances last, so that it acts on the state
 * just set.
 */
#include "BareScene.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "DebrisLayout.h"

namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

BareScene::BareScene(bool withDebris) {
    // Bullet takes half extents, so this box is 200 by 1 by 1000 and its top lies at y = -0.5 +
    // 0.5 = 0.
    m_world.AddBody(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 500)), 0, btVector3(0, -0.5f, 200));
    m_hero = m_world.AddBody(std::make_unique<btEmptyShape>(), 1, btVector3(0, DebrisLayout::HeroHeight, 0));
    m_hero->setGravity(btVector3(0, 0, 0));
    if (!withDebris) return;

    // The engine's hull: the rock's corners shrunk by the margin.
    const std::vector<glm::vec3> points = DebrisLayout::RockPoints();
    btConvexHullComputer hull;
    // The last argument limits the shrinking to a quarter of the hull's inner radius, so a small
    // rock can't collapse.
    hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), CONVEX_DISTANCE_MARGIN, 0.25f);
    // The shapes keep a pointer to these points, so the vector must not be resized once the bodies
    // exist.
    m_rockPoints.assign(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
    const btScalar s = DebrisLayout::RockScale;
    for (int i = 0; i < DebrisLayout::DebrisCount; ++i)
        m_debris.push_back(m_world.AddBody(std::make_unique<btConvexPointCloudShape>(
                                               m_rockPoints.data(), static_cast<int>(m_rockPoints.size()), btVector3(s, s, s)),
                                           1, Bt(DebrisLayout::DebrisStart(i))));
}

void BareScene::Step() {
    if (m_hero->getWorldTransform().getOrigin().z() > DebrisLayout::CourseLength) {
        btTransform start(btQuaternion::getIdentity(), btVector3(0, DebrisLayout::HeroHeight, 0));
        m_hero->setWorldTransform(start);
        m_hero->setInterpolationWorldTransform(start);
    }
    m_hero->setLinearVelocity(btVector3(0, 0, DebrisLayout::HeroSpeed));
    m_hero->activate(true);
    m_world.RayDown(m_hero->getWorldTransform().getOrigin(), 400);
    // The count is tested before it goes up, so the very first step launches the debris, then
    // steps 100, 200 and so on.
    if (m_steps++ % DebrisLayout::RelaunchEvery == 0)
        BareWorld::Relaunch(m_debris, [](int n, btVector3& start, btVector3& velocity, btVector3& spin) {
            start = Bt(DebrisLayout::DebrisStart(n));
            velocity = Bt(DebrisLayout::DebrisVelocity(n));
            spin = Bt(DebrisLayout::DebrisSpin(n));
        });
    m_world.Step(DebrisLayout::Step);
}
