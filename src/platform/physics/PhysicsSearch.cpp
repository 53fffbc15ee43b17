/*
 * Finds colliders in two stages: a tree search gathers candidates by box into the world's shared
 * `m_found` list, then exact tests decide. Solids come from the broadphase's two trees, whose
 * entries are proxies that may stand for several colliders; triggers come from the world's own
 * tree, whose entries are colliders. The fixed step uses this to feed trigger contacts, and the
 * queries use it for rays and spheres. Queries flush pending changes first and refresh stale poses
 * before testing. Because `m_found` is refilled by each search, one search's results must be used
 * up before the next begins.
 */
#include "platform/physics/PhysicsSearch.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DbvtSearch.h"
#include "platform/physics/NarrowPhase.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

// A moving collider's box at the end of the step, and around its whole sweep.
struct PhysicsSearch::MoverBounds {
    btVector3 endMin, endMax, sweptMin, sweptMax;
    // Around the move whatever the turn: the centre's path, padded by the
    // shape's reach from its origin. Holds every triangle an exact test against
    // a mesh can look at.
    btVector3 reachMin, reachMax;
};

namespace {

constexpr float MaxRayLength = 1.0e6f;
// Past a mesh's own margin (Bullet's default is 0.04).
constexpr btScalar ReachMargin = btScalar(0.1);

// The range check comes first because shifting a 32-bit value by a negative count or by 32 and
// more is undefined. The unsigned cast keeps layer 31, the sign bit, an ordinary bit: mask 0b1001
// admits layers 0 and 3.
bool InMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

}  // namespace

// Reads the pose held by the Bullet object, so a collider with a stale pose gets the box of its
// old place.
void PhysicsSearch::Bounds(const Collider& collider, btVector3& min, btVector3& max) {
    collider.Object()->getCollisionShape()->getAabb(collider.Object()->getWorldTransform(), min, max);
}

// Recomputes the pose from the body's current transform and the collider's offset. The queries
// call it just before the exact test, since UpdateAttachedPoses only marks some solids stale
// instead of moving them.
void PhysicsSearch::FreshPose(Collider& c) {
    if (c.m_poseStale && c.m_body && c.m_body->m_body) c.SetPose(c.m_body->m_body->getWorldTransform() * c.m_offset);
}

// Only colliders on bodies in the world are movers. A trigger without a body is still found, from
// the other side, when a sweeping solid or a moving trigger searches the trigger tree.
void PhysicsSearch::FindTriggerPairs(PhysicsWorld& w) {
    for (RigidBody* b : w.m_bodies) {
        if (!b->m_inWorld) continue;
        for (Collider* c : b->m_triggers) TestMover(w, *c);
        for (Collider* c : b->m_solids)
            if (c->m_sweeps) TestMover(w, *c);
    }
}

template <class F>
void PhysicsSearch::ForEachCollider(const btBroadphaseProxy& proxy, F&& f) {
    // The proxy's client object is either a lone collider or a whole body. For a body, each of its
    // solids is passed on, even those far from the searched box or ray, so the callback has to do
    // its own narrowing.
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object->getUserIndex() == PhysicsWorld::ColliderObject) {
        f(*static_cast<Collider*>(object->getUserPointer()));
    } else if (object->getUserIndex() == PhysicsWorld::BodyObject) {
        for (Collider* c : static_cast<RigidBody*>(object->getUserPointer())->m_solids) f(*c);
    }
}

void PhysicsSearch::TestMover(PhysicsWorld& w, Collider& mover) {
    MoverBounds bounds;
    const btCollisionShape& shape = *mover.Shape();
    shape.getAabb(mover.Pose(), bounds.endMin, bounds.endMax);
    shape.getAabb(mover.PoseAtStepStart(), bounds.sweptMin, bounds.sweptMax);
    bounds.sweptMin.setMin(bounds.endMin);
    bounds.sweptMax.setMax(bounds.endMax);
    btVector3 centre;
    btScalar radius;
    shape.getBoundingSphere(centre, radius);
    // A turn about the shape's origin can carry its bounding sphere anywhere within the centre's
    // distance plus the radius. With the centre 0.5 off the origin and radius 1, the pad is 1.6,
    // so a move from x = 0 to x = 3 reaches from -1.6 to 4.6.
    const btScalar pad = centre.length() + radius + ReachMargin;
    const btVector3 padding(pad, pad, pad);
    bounds.reachMin = mover.PoseAtStepStart().getOrigin();
    bounds.reachMax = bounds.reachMin;
    bounds.reachMin.setMin(mover.Pose().getOrigin());
    bounds.reachMax.setMax(mover.Pose().getOrigin());
    bounds.reachMin -= padding;
    bounds.reachMax += padding;
    w.m_found.clear();
    w.m_search->Box(*w.m_triggerTree, bounds.sweptMin, bounds.sweptMax, w.m_found);
    for (void* data : w.m_found) TestPair(w, mover, bounds, *static_cast<Collider*>(data));
    // A solid needs only the trigger tree, since a contact must have a trigger on one side. A
    // trigger goes on to look for solids in both broadphase trees.
    if (!mover.IsTrigger()) return;
    w.m_found.clear();
    w.m_search->Box(w.m_broadphase->m_sets[0], bounds.sweptMin, bounds.sweptMax, w.m_found);
    w.m_search->Box(w.m_broadphase->m_sets[1], bounds.sweptMin, bounds.sweptMax, w.m_found);
    for (void* data : w.m_found)
        ForEachCollider(*static_cast<const btBroadphaseProxy*>(data),
                        [&](Collider& other) { TestPair(w, mover, bounds, other); });
}

void PhysicsSearch::TestPair(PhysicsWorld& w, Collider& mover, const MoverBounds& bounds, Collider& other) {
    // The cheap rejections run first: the mover itself, unplaced colliders, two solids, colliders
    // of one body, and layers that do not collide.
    if (&other == &mover || !other.m_placed) return;
    if (!mover.IsTrigger() && !other.IsTrigger()) return;
    if (other.m_body && other.m_body == mover.m_body) return;
    if (!Layers::Collides(mover.GetNode()->Layer(), other.GetNode()->Layer())) return;
    // The trees hold padded boxes; exact ones spare most shape tests.
    btVector3 min, max;
    Bounds(other, min, max);
    if (!TestAabbAgainstAabb2(bounds.sweptMin, bounds.sweptMax, min, max)) return;
    // Most of a stage's ground lies far from the hero: one look into the
    // mesh's tree spares the two exact tests that would each walk it.
    if (mover.Shape()->isConvex() && !w.m_narrow->TrianglesIn(*other.Object(), bounds.reachMin, bounds.reachMax)) return;
    // Two moving colliders both test the pair, each sweeping itself; the
    // contacts keep one.
    bool hit = TestAabbAgainstAabb2(bounds.endMin, bounds.endMax, min, max) &&
               w.m_narrow->Touching(*mover.Object(), *other.Object());
    // The sweep runs only when the end pose gave no hit and the pose changed during the step. It
    // catches a mover that passed right through and ended clear of the other collider.
    if (!hit && !(mover.PoseAtStepStart() == mover.Pose()))
        hit = w.m_narrow->Sweeps(*mover.Object(), mover.PoseAtStepStart(), mover.Pose(), *other.Object());
    if (hit) w.m_contacts->Add(mover, other);
}

bool PhysicsSearch::Raycast(PhysicsWorld& w, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            int layerMask, RaycastHit& hit, bool hitTriggers) {
    w.Flush();
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // `hit` is left untouched on every false return.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    // The cap keeps the end point finite when the caller passes an infinite distance.
    const float distance = std::min(maxDistance, MaxRayLength);
    const btVector3 from = ToBullet(origin);
    // The direction need not be of unit length: with direction (0, 0, 2) and distance 10 the
    // factor is 5, and the ray ends 10 units away.
    const btVector3 to = ToBullet(origin + direction * (distance / length));
    btScalar best = 1;
    btVector3 bestNormal(0, 0, 0);
    Collider* bestCollider = nullptr;
    auto test = [&](Collider& c) {
        if (!c.m_placed || (c.IsTrigger() && !hitTriggers) || !InMask(layerMask, c.GetNode()->Layer())) return;
        // Each test starts from the best fraction so far, so only a nearer hit replaces it. On a
        // tie the collider found first stays.
        btScalar fraction = best;
        btVector3 normal;
        FreshPose(c);
        if (w.m_narrow->Ray(*c.Object(), from, to, fraction, normal) && fraction < best) {
            best = fraction;
            bestNormal = normal;
            bestCollider = &c;
        }
    };
    w.m_found.clear();
    w.m_search->Ray(w.m_broadphase->m_sets[0], from, to, w.m_found);
    w.m_search->Ray(w.m_broadphase->m_sets[1], from, to, w.m_found);
    for (void* data : w.m_found) ForEachCollider(*static_cast<const btBroadphaseProxy*>(data), test);
    if (hitTriggers) {
        w.m_found.clear();
        w.m_search->Ray(*w.m_triggerTree, from, to, w.m_found);
        for (void* data : w.m_found) test(*static_cast<Collider*>(data));
    }
    if (!bestCollider) return false;
    hit.collider = bestCollider;
    hit.rigidBody = bestCollider->m_body;
    hit.node = bestCollider->GetNode();
    hit.point = ToGlm(from.lerp(to, best));
    // A zero normal cannot be normalised without dividing by zero, so it is passed on as zero.
    hit.normal = bestNormal.length2() > 0 ? ToGlm(bestNormal.normalized()) : glm::vec3(0.0f);
    // The fraction runs over the capped length: 0.25 of a 10 unit ray gives 2.5.
    hit.distance = best * distance;
    return true;
}

int PhysicsSearch::OverlapSphere(PhysicsWorld& w, const glm::vec3& centre, float radius, int layerMask,
                                 std::vector<Collider*>& out, bool hitTriggers) {
    w.Flush();
    out.clear();
    // `out` is already empty here, so a negative or NaN radius yields no colliders and a count of
    // 0.
    if (!(radius >= 0.0f)) return 0;
    // One sphere and one object are reused by all overlap queries, which therefore must not run at
    // the same time. A radius of 0 is tested as a ball of 0.0001.
    w.m_querySphere->setUnscaledRadius(std::max(radius, 1e-4f));
    w.m_queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    auto test = [&](Collider& c) {
        if (!c.m_placed || (c.IsTrigger() && !hitTriggers) || !InMask(layerMask, c.GetNode()->Layer())) return;
        FreshPose(c);
        if (w.m_narrow->Touching(*w.m_queryObject, *c.Object())) out.push_back(&c);
    };
    const btVector3 reach(radius, radius, radius);
    const btVector3 min = ToBullet(centre) - reach;
    const btVector3 max = ToBullet(centre) + reach;
    w.m_found.clear();
    w.m_search->Box(w.m_broadphase->m_sets[0], min, max, w.m_found);
    w.m_search->Box(w.m_broadphase->m_sets[1], min, max, w.m_found);
    for (void* data : w.m_found) ForEachCollider(*static_cast<const btBroadphaseProxy*>(data), test);
    if (hitTriggers) {
        w.m_found.clear();
        w.m_search->Box(*w.m_triggerTree, min, max, w.m_found);
        for (void* data : w.m_found) test(*static_cast<Collider*>(data));
    }
    return static_cast<int>(out.size());
}
