#pragma once
#include "Pilot.h"

// A player who watches the screen: holds to climb toward the next ring and
// lets go to glide into it, keeps clear of the ground, lets go when the hero
// noses over, and under the parachute sinks onto the landing box. Like a
// person it acts a reaction time after it sees, leads its moves by the time
// it expects that to be, and misjudges each ring's height a little.
class RingChaser : public Pilot {
public:
    struct Skill {
        double reactionMin = 0.25;  // seconds, each move drawn between these
        double reactionMax = 0.25;
        float heightError = 0.0f;   // spread of the misjudged height of a ring (standard deviation, units)
    };
    // A steady player: always 0.25 s, sees every ring where it is.
    static Skill Steady() { return {}; }
    // A person: 0.2 to 0.3 s, misjudging ring heights by about half a unit.
    static Skill Noisy() { return {0.2, 0.3, 0.5f}; }

    explicit RingChaser(Skill skill) : m_skill(skill) {}
    const char* Name() const override { return m_skill.reactionMax > m_skill.reactionMin ? "noisy bot" : "steady bot"; }
    void Begin(const Course& course, std::mt19937& random) override;
    bool Hold(const HeroView& hero) override;
    double ReactionDelay() override;

private:
    bool Fly(const HeroView& now, const HeroView& ahead);
    bool Land(const HeroView& ahead);
    glm::vec3 Aim(const HeroView& ahead);
    // The glide (no touch) from `from` comes within `clearance` of the ground before `untilZ`.
    bool GlideHitsGround(const HeroView& from, float untilZ, float clearance) const;

    Skill m_skill;
    bool m_holding = false;
    bool m_pressedOnce = false;
    glm::vec3 m_lastVel{0.0f};
    glm::vec3 m_accel{0.0f};
    int m_aimRing = -1;
    float m_aimError = 0.0f;
};
