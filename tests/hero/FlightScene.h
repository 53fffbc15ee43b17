#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "support/TestEngine.h"

class CameraController;
class Game;
class Hero;
class Node;
class RigidBody;

// The real hero, camera and sounds over a flat ground whose top is at y = 0,
// with the hero at the start 30 above it; frames of one physics step each.
// Sound and haptics go to fresh recorders.
class FlightScene {
public:
    static constexpr float Step = 0.02f;

    FlightScene();
    ~FlightScene();

    Hero& hero() { return *m_hero; }
    Game& game() { return *m_game; }
    CameraController& camera() { return *m_camera; }
    RigidBody& body();
    glm::vec3 BodyVelocityNow();
    Node& ground() { return *m_ground; }
    TestEngine& test() { return m_t; }
    double Time() const;

    void Press();
    void Release();
    void Steps(int count);
    // Runs steps until `done` is true or `limit` steps have run; false on the limit.
    bool StepUntil(const std::function<bool()>& done, int limit = 1000);
    // Runs `each` after the hero's own step in every physics step from now on.
    void AfterHeroStep(std::function<void()> each);

    int LightPulses() const;
    int MediumPulses() const;
    int Played(const char* sound) const;

private:
    TestEngine m_t{false, Step};
    Hero* m_hero = nullptr;
    Game* m_game = nullptr;
    CameraController* m_camera = nullptr;
    Node* m_ground = nullptr;
};
