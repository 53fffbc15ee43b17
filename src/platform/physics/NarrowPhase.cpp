/*
 * Answers questions about single pairs of collision objects without stepping a world: whether they
 * touch, whether a moving one meets the other, whether a mesh has triangles in a box, and where a
 * ray strikes. Pairs of convex shapes share one distance test, ConvexOverlap, for which a move is
 * first turned into a swept shape. Other pairs go through Bullet's algorithms and queries, with
 * small callback types gathering the answer.
 */
#include "platform/physics/NarrowPhase.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/SweptConvexShape.h"

namespace {

// Only notes whether any contact point is at or inside the surface.
struct TouchResult final : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        // Positive depth is a gap in Bullet's convention; zero or less means touching or
        // overlapping.
        if (depth <= btScalar(0)) m_touching = true;
    }
    bool m_touching = false;
};

struct SweepResult final : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        // Lowering the closest fraction makes Bullet pass over later hits that lie farther along,
        // and it is also what hasHit looks at for a sweep.
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
};

struct RayResult final : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        // For a ray, hasHit tests this pointer, so without it every hit would read as a miss.
        m_collisionObject = result.m_collisionObject;
        // Some shapes report the normal in their own space; turning it by the object's basis makes
        // the result a world direction in both cases.
        m_normal = normalInWorldSpace ? result.m_hitNormalLocal
                                      : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    btVector3 m_normal{0, 0, 0};
};

struct AnyTriangle final : btTriangleCallback {
    void processTriangle(btVector3*, int, int) override { m_found = true; }
    bool m_found = false;
};

// GJK alone, on the shapes without their margins: they overlap when the
// cores do or come closer than the two margins. Cheaper than contact points.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    // The guess is a search direction, which must not be zero when both origins coincide.
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    // Distance returns false when the cores penetrate, and also when the search fails; both count
    // as overlap.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result)) return true;
    // With margins of 0.04 each, cores 0.07 apart overlap and cores 0.09 apart do not.
    return result.distance <= a.getMargin() + b.getMargin();
}

}  // namespace

bool NarrowPhase::Touching(const btCollisionObject& a, const btCollisionObject& b) const {
    const btCollisionShape* shapeA = a.getCollisionShape();
    const btCollisionShape* shapeB = b.getCollisionShape();
    if (shapeA->isConvex() && shapeB->isConvex())
        return ConvexOverlap(*static_cast<const btConvexShape*>(shapeA), a.getWorldTransform(),
                             *static_cast<const btConvexShape*>(shapeB), b.getWorldTransform());
    // Part and index of -1 stand for the whole shape rather than one child or triangle.
    btCollisionObjectWrapper wrapA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wrapB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = m_dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    TouchResult result(&wrapA, &wrapB);
    result.m_closestPointDistanceThreshold = 0;
    algorithm->processCollision(&wrapA, &wrapB, m_info, &result);
    // The algorithm sits in memory owned by the dispatcher, so it is destroyed by hand and the
    // memory then handed back; a plain delete would not fit.
    algorithm->~btCollisionAlgorithm();
    m_dispatcher.freeCollisionAlgorithm(algorithm);
    return result.m_touching;
}

bool NarrowPhase::Sweeps(const btCollisionObject& mover, const btTransform& from, const btTransform& to,
                         const btCollisionObject& other) const {
    const btCollisionShape* shape = mover.getCollisionShape();
    // False here means that a mover of this kind is not swept, not that its way is clear.
    if (!shape->isConvex()) return false;
    const auto& convex = *static_cast<const btConvexShape*>(shape);
    if (other.getCollisionShape()->isConvex()) {
        // The sweep follows the move, not the turn, which a step leaves small.
        const SweptConvexShape swept(convex, from.getBasis().transpose() * (to.getOrigin() - from.getOrigin()));
        return ConvexOverlap(swept, from, *static_cast<const btConvexShape*>(other.getCollisionShape()),
                             other.getWorldTransform());
    }
    SweepResult result;
    btCollisionWorld::objectQuerySingle(&convex, from, to, const_cast<btCollisionObject*>(&other),
                                        other.getCollisionShape(), other.getWorldTransform(), result, 0);
    return result.hasHit();
}

bool NarrowPhase::TrianglesIn(const btCollisionObject& mesh, const btVector3& min, const btVector3& max) const {
    const btCollisionShape* shape = mesh.getCollisionShape();
    // Without triangles to look through, the box cannot rule the object out, so the answer is yes.
    if (!shape->isConcave()) return true;
    btVector3 localMin, localMax;
    // The box that encloses a turned box is larger, and the margin widens it further. At 45
    // degrees a square of side 2 grows to about 2.83, so the answer may be yes for triangles just
    // outside the original box.
    btTransformAabb(min, max, shape->getMargin(), mesh.getWorldTransform().inverse(), localMin, localMax);
    AnyTriangle any;
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&any, localMin, localMax);
    return any.m_found;
}

bool NarrowPhase::Ray(const btCollisionObject& target, const btVector3& from, const btVector3& to, btScalar& fraction,
                      btVector3& normal) const {
    RayResult result;
    // The caller's fraction is the farthest hit accepted, so it must be set beforehand. Starting
    // from 0.5, a hit at 0.7 is passed over and one at 0.3 replaces it; calling this for one
    // target after another therefore keeps the nearest.
    result.m_closestHitFraction = fraction;
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&target), target.getCollisionShape(),
                                    target.getWorldTransform(), result);
    // On a miss, fraction and normal keep the caller's values.
    if (!result.hasHit()) return false;
    fraction = result.m_closestHitFraction;
    normal = result.m_normal;
    return true;
}
