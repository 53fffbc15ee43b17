#pragma once
#include <vector>

#include <glm/glm.hpp>

// The course both worlds run: a ground, a hero-like body flying at 40 units
// per second through rows of ring and crystal triggers, and a heap of rock
// debris thrown up again every two seconds so that it never rests.
class DebrisLayout {
public:
    static constexpr int DebrisCount = 60;
    static constexpr int RelaunchEvery = 100;  // steps
    static constexpr float Step = 0.02f;
    static constexpr float HeroSpeed = 40.0f;
    static constexpr float HeroHeight = 5.0f;
    static constexpr float CourseLength = 400.0f;
    static constexpr float TriggerSpacing = 4.0f;
    static constexpr float RockScale = 0.5f;

    // Corners of a lumpy rock about one unit across.
    static std::vector<glm::vec3> RockPoints();
    static glm::vec3 DebrisStart(int i);
    static glm::vec3 DebrisVelocity(int i);
    static glm::vec3 DebrisSpin(int i);
    static int TriggerRows() { return static_cast<int>(CourseLength / TriggerSpacing); }
};
