#include "RingChaser.h"

#include <algorithm>
#include <cmath>

#include "Course.h"

namespace {

// How far ahead the player leads its moves: the reaction time it expects.
constexpr float Lead = 0.25f;
constexpr float Dt = 0.02f;
// Flown over when no ring is left: this high over the ground, this far ahead.
constexpr float CruiseHeight = 8.0f;
constexpr float CruiseAhead = 30.0f;
// Kept between the glide and the ground.
constexpr float Clearance = 2.0f;

}  // namespace

void RingChaser::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    m_holding = false;
    m_pressedOnce = false;
    m_lastVel = glm::vec3(0.0f);
    m_accel = glm::vec3(0.0f);
    m_aimRing = -1;
    m_aimError = 0.0f;
}

double RingChaser::ReactionDelay() {
    if (m_skill.reactionMax <= m_skill.reactionMin) return m_skill.reactionMin;
    return std::uniform_real_distribution<double>(m_skill.reactionMin, m_skill.reactionMax)(GetRandom());
}

bool RingChaser::Hold(const HeroView& hero) {
    if (!hero.started) {
        // The first press is the jump; it is let go at once.
        if (m_pressedOnce) return false;
        m_pressedOnce = true;
        return true;
    }
    if (hero.ended) return false;
    // The motion as the eye reads it: where the hero will be a reaction time from now.
    m_accel = (hero.vel - m_lastVel) / Dt;
    m_lastVel = hero.vel;
    HeroView ahead = hero;
    ahead.pos = hero.pos + hero.vel * Lead + 0.5f * m_accel * Lead * Lead;
    ahead.vel = hero.vel + m_accel * Lead;
    ahead.heightOverGround = hero.heightOverGround + (ahead.pos.y - hero.pos.y);
    if (hero.parachute)
        m_holding = Land(ahead);
    else if (hero.flying)
        m_holding = Fly(hero, ahead);
    else
        m_holding = false;
    return m_holding;
}

glm::vec3 RingChaser::Aim(const HeroView& ahead) {
    const Course& course = GetCourse();
    const int next = course.NextRing(ahead.pos.z - 1.0f);
    if (next < 0) {
        const float z = std::min(ahead.pos.z + CruiseAhead, course.FinishZ() + 5.0f);
        return {0.0f, Course::GroundAt(z) + CruiseHeight, z};
    }
    if (next != m_aimRing) {
        m_aimRing = next;
        m_aimError = m_skill.heightError > 0.0f ? std::normal_distribution<float>(0.0f, m_skill.heightError)(GetRandom()) : 0.0f;
    }
    glm::vec3 aim = course.Rings()[static_cast<size_t>(next)].pos;
    aim.y += m_aimError;
    return aim;
}

bool RingChaser::GlideHitsGround(const HeroView& from, float untilZ, float clearance) const {
    const float fall = GetCourse().HeroLimits().glideFall;
    const float vz = std::max(from.vel.z, 1.0f);
    const float span = std::min(untilZ - from.pos.z, vz * 1.2f);
    for (float dz = 2.0f; dz <= span; dz += 2.0f) {
        const float t = dz / vz;
        const float y = from.pos.y + from.vel.y * t - 0.5f * fall * t * t;
        if (y < Course::GroundAt(from.pos.z + dz) + clearance) return true;
    }
    return false;
}

bool RingChaser::Fly(const HeroView& now, const HeroView& ahead) {
    const Course::Hero& limits = GetCourse().HeroLimits();
    // A nose-dive only ends when the touch does.
    if (now.diving) return false;
    const float speed = glm::length(ahead.vel);
    if (ahead.heightOverGround > limits.ceiling - 1.5f) return false;
    if (m_holding && speed < limits.stallSpeed + 1.5f) return false;
    const glm::vec3 aim = Aim(ahead);
    // Where a glide from here would cross the aim.
    const float vz = std::max(ahead.vel.z, 1.0f);
    const float t = std::max(aim.z - ahead.pos.z, 0.0f) / vz;
    const float crossing = ahead.pos.y + ahead.vel.y * t - 0.5f * limits.glideFall * t * t;
    if (GlideHitsGround(ahead, aim.z, Clearance)) return true;
    // Hysteresis: start a climb once the glide would pass clearly low, end it once it would pass at the centre.
    return m_holding ? crossing < aim.y : crossing < aim.y - 0.8f;
}

bool RingChaser::Land(const HeroView& ahead) {
    const Course& course = GetCourse();
    if (!course.HasLandingBox()) return false;
    const glm::vec3 box = course.LandingBox();
    // Never come down hard: let go when sinking fast.
    if (ahead.vel.y < -9.0f) return false;
    // Released, the parachute sinks at about 5 a second; will it carry past the box?
    const float drop = std::max(ahead.pos.y - box.y, 0.0f);
    const float t = drop / 5.3f;
    const float drift = ahead.vel.z * (1.0f - std::exp(-0.8f * t)) / 0.8f;
    return ahead.pos.z + drift > box.z + 3.0f;
}
