#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class CameraController;
class Engine;
class EngineSystem;
class Hero;
class Node;

// The game's scene (stage 1 of level 1) with the hero flown by a steady
// player: press below 9 units over the ground, let go above 13, start again
// after a crash or the finish. With debris, 60 crate pieces are thrown up
// over the slope every two seconds so that they never come to rest, and the
// stage's crates are taken away so that no other pieces join them. Each
// Step is one frame of one physics step.
class StageRun {
public:
    static constexpr float StepLength = 0.02f;
    static constexpr int DebrisCount = 60;
    static constexpr int RelaunchEvery = 100;

    explicit StageRun(bool withDebris);
    ~StageRun();
    void Step();
    // Wall time of the last frame's physics step alone: the components' steps
    // and the world's, without the frame's updates.
    double LastStepSeconds() const;

    // From now on the hero's and the camera's physics steps are called by the
    // bench itself, so that their allocations can be counted alone.
    void DriveHeroAndCameraByHand();
    size_t HeroAndCameraAllocations() const;

    Engine& GetEngine() { return *m_engine; }
    Hero& GetHero() { return *m_hero; }
    long Restarts() const;

    // Where the debris are thrown from and how, the same for every world.
    static glm::vec3 DebrisStart(int i);
    static glm::vec3 DebrisVelocity(int i);
    static glm::vec3 DebrisSpin(int i);
    const std::vector<Node*>& Debris() const { return m_debris; }

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<EngineSystem> m_timer;
    Hero* m_hero = nullptr;
    CameraController* m_camera = nullptr;
    std::vector<Node*> m_debris;
};
