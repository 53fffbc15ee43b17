#pragma once
#include <memory>

class Engine;
class PhysicsWorld;

// The course in a running engine, with the engine's components: the hero
// body's trigger sweeps through the rings, debris bodies carry convex mesh
// colliders. The hero flies by velocity, or as a kinematic body by
// MovePosition. Each Step is one frame of one fixed step.
class EngineScene {
public:
    explicit EngineScene(bool withDebris, bool kinematicHero = false);
    ~EngineScene();
    void Step();
    PhysicsWorld& World();
    long TriggerEnters() const;

private:
    std::unique_ptr<Engine> m_engine;
};
