#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "support/BulletMirror.h"

class Autopilot;
class Engine;
class Hero;
class Node;
class StepTimer;
class UiLayout;

// The game's scene (stage 1 of level 1) with the hero flown by a steady
// player: press below 9 units over the ground, let go above 13, and after a
// crash or the finish start again (in the frame's update, not inside the
// physics step). The hero collects crystals, flies through rings and smashes
// crates as in the game. With debris, 60 crate pieces are thrown up over the
// slope every two seconds so that they never come to rest, and the stage's
// crates are taken away. Each Step is one frame of one physics step.
class StageRun {
public:
    static constexpr float StepLength = 0.02f;
    static constexpr int DebrisCount = 60;
    static constexpr int RelaunchEvery = 100;

    enum class Crates { Kept, TakenAway };
    explicit StageRun(bool withDebris, Crates crates = Crates::Kept);
    ~StageRun();
    void Step();

    // The last frame's physics step alone (the components' steps and the
    // world's, without the frame's updates): its wall time and the heap
    // allocations made in it.
    double LastStepSeconds() const;
    size_t LastStepAllocations() const;
    // Whether the last frame started a new run (after a crash or the finish),
    // or was the frame after, whose step takes the reloaded stage in.
    bool LastStepRestarted() const;

    Engine& GetEngine() { return *m_engine; }
    Hero& GetHero() { return *m_hero; }
    // The rays and balls the game's components cast in the next step, from
    // where things stand: the player's and the hero's rays down (the hero's
    // while it climbs), the camera's five rays from the hero to the lens and
    // its ball between them. A bare Bullet world of the scene makes the same.
    std::vector<BulletMirror::Query> StepQueries() const;

    // Of this run only.
    long Restarts() const;
    int Pickups() const;  // crystals and rings taken, over every run

    // Where the debris are thrown from and how.
    static glm::vec3 DebrisStart(int i);
    static glm::vec3 DebrisVelocity(int i);
    static glm::vec3 DebrisSpin(int i);

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<StepTimer> m_timer;
    std::unique_ptr<UiLayout> m_layout;
    Autopilot* m_pilot = nullptr;
    Hero* m_hero = nullptr;
};
