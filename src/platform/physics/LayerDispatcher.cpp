/*
 * Narrows Bullet's own pair test by layer: a pair the base class refuses stays refused, and the
 * rest must also pass the layer matrix.
 */
#include "platform/physics/LayerDispatcher.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Layers.h"

bool LayerDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
    return Layers::Collides(PhysicsWorld::LayerOf(*body0), PhysicsWorld::LayerOf(*body1));
}
