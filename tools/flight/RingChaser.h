#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "Pilot.h"

// A player who watches the screen: it taps or holds to climb toward the next
// ring and lets go to glide into it, keeps clear of the ground and of the
// climb's ceiling, lets go when the hero noses over, and under the parachute
// sinks onto the landing box. Like a person it picks how long to hold from
// its feel for the flight, its finger goes down a reaction time after it
// decides, holds about as long as it meant, and it misjudges each ring's
// height a little.
class RingChaser : public Pilot {
public:
    struct Skill {
        double reactionMin = 0.25;  // seconds, each move drawn between these
        double reactionMax = 0.25;
        float holdError = 0.0f;     // spread of a hold's length, as a share of the length meant
        float heightError = 0.0f;   // spread of the misjudged height of a ring (standard deviation, units)
    };
    // A steady player: always 0.25 s, holds exactly as long as it means, sees every ring where it is.
    static Skill Steady() { return {}; }
    // A person: 0.2 to 0.3 s, holds within about a tenth of what it means,
    // misjudges ring heights by about half a unit.
    static Skill Noisy() { return {0.2, 0.3, 0.1f, 0.5f}; }

    explicit RingChaser(Skill skill) : m_skill(skill) {}
    // Flies toward these points (in order along z) instead of the stage's rings:
    // how a stage's flight is found before its rings are placed.
    void SetMarks(std::vector<glm::vec3> marks) { m_marks = std::move(marks); }

    const char* Name() const override { return m_skill.reactionMax > m_skill.reactionMin ? "noisy bot" : "steady bot"; }
    void Begin(const Course& course, std::mt19937& random) override;
    bool Hold(const HeroView& hero) override;

private:
    void Fly(const HeroView& hero);
    void Land(const HeroView& hero);
    glm::vec3 Aim(float z);
    double Reaction();
    bool Down(double now) const { return now >= m_pressAt && now < m_releaseAt; }

    Skill m_skill;
    std::vector<glm::vec3> m_marks;
    // The finger's plan: down from one time to the other.
    double m_pressAt = -1.0;
    double m_releaseAt = -1.0;
    double m_busyUntil = 0.0;  // a planned hold shows its effect by then
    int m_aimRing = -1;
    float m_aimError = 0.0f;
};
