#pragma once
#include "platform/scene/Component.h"

class RigidBody;

// The steady downward push on the hero's body while it falls or dives.
class HeroMoveForward : public Component {
public:
    float m_forceDown = 3.0f;

    // Adds the continuous force (world down) x m_forceDown to the game's hero.
    void MoveForward(bool calmMove, bool stop);
    // Forgets the body it pushed, so the next push finds the game's hero again.
    void StartReset();

    static void RegisterType();

private:
    RigidBody* HeroBody();
    Ref<RigidBody> m_body;
};
