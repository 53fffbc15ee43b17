#pragma once
#include <memory>

class Engine;
class HeroDriver;
class Node;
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
    // Of this scene's hero only.
    long TriggerEnters() const;
    const Node* Hero() const { return m_hero; }

private:
    std::unique_ptr<Engine> m_engine;
    HeroDriver* m_driver = nullptr;
    const Node* m_hero = nullptr;
};
