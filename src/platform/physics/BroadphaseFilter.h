#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

// Keeps pairs that cannot move each other (static and kinematic objects among
// themselves) out of Bullet's pair cache.
class BroadphaseFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};
