#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

// Bullet's dispatcher that also asks the layer collision matrix, every step,
// whether two solid objects touch.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    explicit LayerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};
