#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "Course.h"

// A player's feel for the flight, learnt over a few tries: what a glide and
// what a held touch do to the hero over the next moments. It is the player's
// guess, checked against what the game then does; the game's own flight is
// the one that counts.
class Intuition {
public:
    struct State {
        glm::vec3 pos;
        glm::vec3 vel;
    };
    // How a plan of holding for a while, then gliding, would go.
    struct Outcome {
        float crossing = 0.0f;     // height where it reaches the aim's z
        float clearance = 1e9f;    // least height over the ground on the way
        float highest = 0.0f;      // greatest height over the ground while holding
        float slowest = 1e9f;      // least speed while holding
        bool reached = false;
    };

    explicit Intuition(const Course& course) : Intuition(course, course.HeroLimits()) {}
    // A feel of its own for the hero, and the ground and what stands on it
    // known only as far along z as `knownTo`: beyond it nothing is in the way.
    // The ground may seem `groundShift` higher than it is, and the rocks
    // stand where `obstacles` says (none: where they are).
    Intuition(const Course& course, const Course::Hero& feel, float knownTo = 1e9f, float groundShift = 0.0f,
              const std::vector<Course::Obstacle>* obstacles = nullptr)
        : m_course(course), m_feel(feel), m_knownTo(knownTo), m_groundShift(groundShift), m_obstacles(obstacles) {}
    State Glide(State s, float seconds) const;
    // `anywhere`: the crossing counts where the hero reaches the aim's z,
    // holding or not; otherwise only once the hold is over.
    Outcome Try(const State& from, float holdSeconds, float aimZ, bool anywhere = false) const;
    // Where along z the released parachute comes down to the height of `box`,
    // floating toward it.
    float Float(State s, const glm::vec3& box) const;

    static constexpr float Step = 0.02f;

private:
    void GlideStep(State& s) const;
    void ClimbStep(State& s) const;
    const Course& m_course;
    Course::Hero m_feel;
    float m_knownTo;
    float m_groundShift;
    const std::vector<Course::Obstacle>* m_obstacles;
};
