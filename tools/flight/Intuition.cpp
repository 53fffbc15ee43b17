/*
 * Predicts flight by moving a hero state forward in fixed steps, speed first and then position.
 * Glide runs the released motion alone, Try climbs for a given hold and then glides, and Float
 * follows a parachute with forces of its own. The starting state is never changed, so a caller can
 * try many holds from one start.
 */
#include "Intuition.h"

#include <algorithm>

#include "Course.h"
#include "platform/math/MathUtil.h"

void Intuition::GlideStep(State& s) const {
    s.vel.y -= m_feel.glideFall * Step;
    s.vel.y = std::clamp(s.vel.y, -40.0f, 40.0f);
    s.pos += s.vel * Step;
}

void Intuition::ClimbStep(State& s) const {
    const Course::Hero& h = m_feel;
    s.vel = Math::Slerp(s.vel, {0.0f, h.climbSpeed, 0.0f}, h.turnRate * Step);
    s.vel.x = 0.0f;
    s.vel.y = std::clamp(s.vel.y, -40.0f, 40.0f);
    s.vel.z = std::clamp(s.vel.z, 0.0f, 30.0f);
    s.vel.y -= h.gravity * Step;
    s.pos += s.vel * Step;
}

Intuition::State Intuition::Glide(State s, float seconds) const {
    // The small margin keeps rounding in the summed time from adding a step: 0.25 s runs 13 steps,
    // the last from 0.24.
    for (float t = 0.0f; t < seconds - 1e-4f; t += Step) GlideStep(s);
    return s;
}

Intuition::Outcome Intuition::Try(const State& from, float holdSeconds, float aimZ, bool anywhere) const {
    Outcome o;
    State s = from;
    // Rounded to the nearest step: 0.3 s gives about 15.5, cut to 15.
    const int holdSteps = static_cast<int>(holdSeconds / Step + 0.5f);
    for (int i = 0; i < 250; ++i) {
        const bool holding = i < holdSteps;
        if (holding)
            ClimbStep(s);
        else
            GlideStep(s);
        const float height = s.pos.y - m_course.GroundAt(s.pos.z) - m_groundShift;
        if (s.pos.z <= m_knownTo) {
            // A hit counts as 2 under the ground, so the least clearance keeps it even if the rest
            // of the way is high.
            const bool blocked = m_obstacles ? Course::Blocked(*m_obstacles, s.pos) : m_course.Blocked(s.pos);
            o.clearance = std::min(o.clearance, blocked ? -2.0f : height);
        }
        if (holding) {
            o.highest = std::max(o.highest, height);
            o.slowest = std::min(o.slowest, glm::length(s.vel));
        }
        if ((anywhere || !holding) && s.pos.z >= aimZ) {
            o.crossing = s.pos.y;
            o.reached = true;
            return o;
        }
    }
    o.crossing = s.pos.y;
    return o;
}

float Intuition::Float(State s, const glm::vec3& box) const {
    // Released: drag 0.55, gravity off, pulled down at 0.3 g and toward the box.
    const float keep = 1.0f - 0.55f * Step;
    for (int i = 0; i < 400 && s.pos.y > box.y; ++i) {
        glm::vec3 force(0.0f, -0.3f * m_feel.gravity, 0.0f);
        const glm::vec3 to = box - s.pos;
        // The pull has the same strength at any distance; right at the box there is no direction
        // to normalize.
        if (glm::length(to) > 1e-3f) force += glm::normalize(to) * 4.0f;
        s.vel = (s.vel + force * Step) * keep;
        s.pos += s.vel * Step;
    }
    return s.pos.z;
}
