#pragma once
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

#include "support/BareWorld.h"

class btRigidBody;

// The same bodies in a plain Bullet world, driven the same way, with no
// engine around them: the yardstick for the engine's own cost.
class BareScene {
public:
    explicit BareScene(bool withDebris);
    void Step();

private:
    BareWorld m_world;
    std::vector<btVector3> m_rockPoints;
    btRigidBody* m_hero = nullptr;
    std::vector<btRigidBody*> m_debris;
    int m_steps = 0;
};
