#include "RingChaser.h"

#include <algorithm>
#include <cmath>

#include "Course.h"
#include "Intuition.h"

namespace {

// The reaction time the player expects, and so leads its moves by.
constexpr float Lead = 0.25f;
// Flown over when no ring is left: this high over the ground, this far ahead.
constexpr float CruiseHeight = 8.0f;
constexpr float CruiseAhead = 30.0f;
// Kept between the hero and the ground.
constexpr float Clearance = 2.5f;
// The holds the player chooses between, in seconds (0: no touch).
constexpr float Holds[] = {0.0f, 0.04f, 0.06f, 0.08f, 0.1f, 0.13f, 0.16f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 0.65f, 0.8f, 1.0f, 1.3f};
// Climbing is allowed this long after the jump.
constexpr double ClimbAfter = 0.75;
// The shortest touch a finger makes.
constexpr float MinTap = 0.04f;

}  // namespace

void RingChaser::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    m_pressAt = m_releaseAt = -1.0;
    m_busyUntil = 0.0;
    m_aimRing = -1;
    m_aimError = 0.0f;
}

double RingChaser::Reaction() {
    if (m_skill.reactionMax <= m_skill.reactionMin) return m_skill.reactionMin;
    return std::uniform_real_distribution<double>(m_skill.reactionMin, m_skill.reactionMax)(GetRandom());
}

bool RingChaser::Hold(const HeroView& hero) {
    if (!hero.started) {
        // The first press is the jump, a short tap.
        if (m_pressAt < 0.0) {
            m_pressAt = hero.time;
            m_releaseAt = hero.time + 0.1;
        }
    } else if (!hero.ended) {
        if (hero.parachute)
            Land(hero);
        else if (hero.flying)
            Fly(hero);
    }
    return Down(hero.time);
}

glm::vec3 RingChaser::Aim(float z) {
    const Course& course = GetCourse();
    int next = -1;
    if (!m_marks.empty()) {
        for (size_t i = 0; i < m_marks.size() && next < 0; ++i)
            if (m_marks[i].z > z) next = static_cast<int>(i);
    } else {
        next = course.NextRing(z);
    }
    if (next < 0) {
        const float ahead = std::min(z + CruiseAhead, course.FinishZ() + 5.0f);
        return {0.0f, course.GroundAt(ahead) + CruiseHeight, ahead};
    }
    if (next != m_aimRing) {
        m_aimRing = next;
        m_aimError = m_skill.heightError > 0.0f ? std::normal_distribution<float>(0.0f, m_skill.heightError)(GetRandom()) : 0.0f;
    }
    glm::vec3 aim = m_marks.empty() ? course.Rings()[static_cast<size_t>(next)].pos : m_marks[static_cast<size_t>(next)];
    aim.y += m_aimError;
    return aim;
}

void RingChaser::Fly(const HeroView& hero) {
    const double now = hero.time;
    // A nose-dive only ends when the touch does: let go.
    if (hero.diving) {
        if (Down(now) || m_pressAt > now) m_releaseAt = std::min(m_releaseAt, now + Reaction());
        return;
    }
    if (now < m_busyUntil || Down(now) || hero.sinceJump < ClimbAfter) return;

    const Course& course = GetCourse();
    const Course::Hero& limits = course.HeroLimits();
    const Intuition feel(course);
    // Where the hero will be when a touch decided now lands.
    const Intuition::State start = feel.Glide({hero.pos, hero.vel}, Lead);
    const glm::vec3 aim = Aim(start.pos.z);
    const bool canStall = hero.sinceJump + Lead > 2.0;
    auto cost = [&](float hold) {
        const Intuition::Outcome o = feel.Try(start, hold, aim.z);
        if (hold > 0.0f && (o.highest > limits.ceiling - 1.0f || (canStall && o.slowest < limits.stallSpeed + 1.0f))) return 1e6f;
        float c = std::abs(o.crossing - aim.y);
        if (o.clearance < Clearance) c += 20.0f * (Clearance - o.clearance);
        return c;
    };
    const float glide = cost(0.0f);
    float best = glide, bestHold = 0.0f;
    for (float hold : Holds) {
        if (hold <= 0.0f) continue;
        const float c = cost(hold);
        if (c < best) {
            best = c;
            bestHold = hold;
        }
    }
    // Not worth a touch for a small gain.
    if (bestHold <= 0.0f || best > glide - 0.3f) return;
    float length = bestHold;
    if (m_skill.holdError > 0.0f) length *= 1.0f + std::normal_distribution<float>(0.0f, m_skill.holdError)(GetRandom());
    m_pressAt = now + Reaction();
    m_releaseAt = m_pressAt + std::max(length, MinTap);
    m_busyUntil = m_releaseAt + 0.06;
}

void RingChaser::Land(const HeroView& hero) {
    const Course& course = GetCourse();
    const double now = hero.time;
    if (!course.HasLandingBox() || Down(now) || now < m_busyUntil) return;
    const glm::vec3 box = course.LandingBox();
    const float half = std::max(course.LandingHalfLength(), 3.0f);
    // Let go, the parachute floats down and drifts on toward the box; will
    // it come down past the box's far part?
    const Intuition feel(course);
    const float landsAt = feel.Float({hero.pos, hero.vel}, box);
    // A short tap sinks faster, never so long that the hero comes in hard;
    // none once the box is close under the hero.
    const bool beforeBox = hero.pos.z < box.z - half - 2.0f;
    if (landsAt > box.z + half - 4.0f && beforeBox && hero.vel.y > -6.0f) {
        m_pressAt = now + Reaction();
        m_releaseAt = m_pressAt + 0.12;
        m_busyUntil = m_releaseAt + 0.4;
    }
}
