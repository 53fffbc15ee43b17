#pragma once
#include "game/PlayerHero.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

// A stand-in player for tests of what the hero meets: it reports the velocity
// it is given and records the calls it gets.
class StubHero : public Component, public PlayerHero {
public:
    glm::vec3 velocity{0.0f};
    int resets = 0;
    int clicks = 0;

    void Reset(const glm::vec3& resetPos, const glm::vec3&) override {
        ++resets;
        GetNode()->SetPosition(resetPos);
    }
    void onClick(bool) override { ++clicks; }
    glm::vec3 HeroPosition() const override { return GetNode()->Position(); }
    glm::vec3 BodyVelocity() const override { return velocity; }
};
