/*
 * A pair passes once either object is dynamic; both casts rely on the proxy's client object being
 * a btCollisionObject.
 */
#include "platform/physics/BroadphaseFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
}
