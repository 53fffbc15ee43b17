#include "HumanPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "Intuition.h"

namespace {

// The holds a person chooses between, from a tap to a long climb, in seconds.
constexpr float Holds[] = {0.08f, 0.12f, 0.16f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 0.65f, 0.8f, 1.0f, 1.3f};
// The shortest touch a finger makes.
constexpr double MinTouch = 0.05;
// Near enough to a ring's middle not to touch (a quarter of its opening); a
// hold that would carry the hero this far over it is let go early.
constexpr float NearShare = 0.5f;  // of half the opening
constexpr float Over = 1.0f;
// A touch is worth it when it brings the hero this much closer.
constexpr float Gain = 0.5f;
// Kept between the hero and the ground.
constexpr float Clearance = 2.5f;
// With no ring in sight: this high over the ground, and anywhere within this of it is fine.
constexpr float CruiseHeight = 8.0f;
constexpr float CruiseNear = 3.0f;
// A touch that can wait this long, waits; none for a ring farther than this many seconds.
constexpr float Wait = 0.2f;
constexpr float ActWithin = 0.9f;
// The ground is watched this many seconds ahead (or the horizon, if shorter).
constexpr float GroundWatch = 1.0f;
// ... unless a glide would come this close to the ground within this many seconds.
constexpr float WaitClearance = 6.0f;
constexpr float Soon = 0.8f;
// From this long after the first press the hero flies on its own.
constexpr double Leap = 0.5;
// Even slow, the horizon reaches this far.
constexpr float SlowestAhead = 8.0f;

}  // namespace

void HumanPilot::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    std::normal_distribution<float> off(0.0f, FeelError);
    auto feel = [&](float v) { return v * std::clamp(1.0f + off(random), 0.7f, 1.3f); };
    m_feel = course.HeroLimits();
    m_feel.glideFall = feel(m_feel.glideFall);
    m_feel.climbSpeed = feel(m_feel.climbSpeed);
    m_feel.turnRate = feel(m_feel.turnRate);
    m_feel.ceiling = feel(m_feel.ceiling);
    m_feel.stallSpeed = feel(m_feel.stallSpeed);
    m_presses.clear();
    m_seen.assign(course.Rings().size(), Seen{});
    m_rocksSeen.assign(course.Obstacles().size(), Seen{});
    m_rocks.clear();
    m_rocks.reserve(course.Obstacles().size());
    m_finger = m_pending = m_pendingPress = m_pendingLands = false;
    m_pendingAt = m_pendingHold = 0.0;
    m_plannedRelease = m_pressedAt = -1.0;
    m_boxError = std::normal_distribution<float>(0.0f, DepthJudgement)(random);
    m_aimed = -2;
    m_groundError = 0.0f;
    m_landingTap = false;
}

double HumanPilot::Reaction() {
    return std::uniform_real_distribution<double>(m_profile.reactionMin, m_profile.reactionMax)(GetRandom());
}

double HumanPilot::Jitter() { return std::uniform_real_distribution<double>(-m_profile.jitter, m_profile.jitter)(GetRandom()); }

float HumanPilot::Horizon(const HeroView& hero) const { return m_profile.horizon * std::max(hero.vel.z, SlowestAhead); }

void HumanPilot::Note(const char* format, ...) const {
    if (!m_notes) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_notes, format, args);
    va_end(args);
}

void HumanPilot::Decide(double now, bool press, double hold) {
    m_pending = true;
    m_pendingPress = press;
    m_pendingAt = now + Reaction() + Jitter();
    if (press) {
        m_pendingLands = std::uniform_real_distribution<double>(0.0, 1.0)(GetRandom()) >= MissChance;
        m_pendingHold = hold;
        m_presses.push_back({now});
    } else {
        m_pendingAt = std::max(m_pendingAt, m_pressedAt + MinTouch);
    }
}

bool HumanPilot::Hold(const HeroView& hero) {
    const double now = hero.time;
    if (m_pending && now >= m_pendingAt) {
        m_pending = false;
        if (!m_pendingPress) {
            m_finger = false;
            m_plannedRelease = -1.0;
        } else if (m_pendingLands) {
            m_finger = true;
            m_pressedAt = now;
            if (!m_presses.empty()) m_presses.back().landed = now;
            m_plannedRelease = now + std::max(m_pendingHold + Jitter(), MinTouch);
        } else {
            // The touch never came: seen, and tried again, a reaction time later.
            Note("%.2f the touch never came\n", now);
            if (!m_presses.empty()) m_presses.back().missed = true;
            m_presses.push_back({now});
            m_pending = true;
            m_pendingLands = std::uniform_real_distribution<double>(0.0, 1.0)(GetRandom()) >= MissChance;
            m_pendingAt = now + Reaction() + Jitter();
        }
    }
    if (m_finger && m_plannedRelease >= 0.0 && now >= m_plannedRelease) {
        m_finger = false;
        m_plannedRelease = -1.0;
        // A release decided meanwhile has nothing left to do.
        if (m_pending && !m_pendingPress) m_pending = false;
    }
    if (!hero.started) {
        // The first touch starts the run: a short tap.
        if (m_pressedAt < 0.0) {
            m_finger = true;
            m_pressedAt = now;
            m_plannedRelease = now + 0.1;
        }
        return m_finger;
    }
    if (hero.ended) return false;
    if (m_pending) return m_finger;
    if (hero.parachute)
        Land(hero);
    else if (hero.flying)
        Fly(hero);
    return m_finger;
}

void HumanPilot::Look(const HeroView& hero) {
    const Course& course = GetCourse();
    const auto& rings = course.Rings();
    const float reach = hero.pos.z + Horizon(hero) + 5.0f;
    Sight sight(m_screen);
    for (size_t i = 0; i < rings.size(); ++i) {
        const Course::Ring& r = rings[i];
        if (r.pos.z <= hero.pos.z) continue;
        if (r.pos.z > reach) break;
        if (m_seen[i].seen || !course.Live(i)) continue;
        const glm::vec3 up(0.0f, r.halfSize, 0.0f);
        if (sight.Sees(r.pos) || sight.Sees(r.pos + up) || sight.Sees(r.pos - up)) See(m_seen[i]);
    }
    // The rocks in the way, and the moving slabs: seen by their middle or their top.
    const auto& rocks = course.Obstacles();
    for (size_t i = 0; i < rocks.size(); ++i) {
        const Course::Obstacle& o = rocks[i];
        if (m_rocksSeen[i].seen || o.max.z <= hero.pos.z || o.min.z > reach) continue;
        const glm::vec3 middle = 0.5f * (o.min + o.max);
        if (sight.Sees(middle) || sight.Sees({middle.x, o.max.y, o.min.z}) || sight.Sees({middle.x, o.min.y, o.min.z})) See(m_rocksSeen[i]);
    }
}

void HumanPilot::See(Seen& seen) {
    std::normal_distribution<float> height(0.0f, HeightJudgement), depth(0.0f, DepthJudgement);
    seen.seen = true;
    seen.error = {height(GetRandom()), depth(GetRandom())};
}

const std::vector<Course::Obstacle>& HumanPilot::Rocks(const HeroView& hero) {
    // Where the player thinks the rocks it has seen stand.
    m_rocks.clear();
    const auto& rocks = GetCourse().Obstacles();
    for (size_t i = 0; i < rocks.size(); ++i) {
        if (!m_rocksSeen[i].seen || rocks[i].max.z <= hero.pos.z) continue;
        const float d = glm::length(0.5f * (rocks[i].min + rocks[i].max) - hero.pos);
        const glm::vec3 off(0.0f, m_rocksSeen[i].error.x * d, m_rocksSeen[i].error.y * d);
        m_rocks.push_back({rocks[i].min + off, rocks[i].max + off});
    }
    return m_rocks;
}

HumanPilot::Target HumanPilot::Aim(const HeroView& hero) {
    const Course& course = GetCourse();
    const auto& rings = course.Rings();
    const float horizon = Horizon(hero);
    for (size_t i = 0; i < rings.size(); ++i) {
        const Course::Ring& r = rings[i];
        if (r.pos.z <= hero.pos.z + 0.3f || !m_seen[i].seen || !course.Live(i)) continue;
        if (r.pos.z - hero.pos.z > horizon) break;
        const float d = glm::length(r.pos - hero.pos);
        return {r.pos + glm::vec3(0.0f, m_seen[i].error.x * d, m_seen[i].error.y * d), true, r.halfSize, static_cast<int>(i)};
    }
    const float z = hero.pos.z + std::min(m_profile.horizon, ActWithin) * std::max(hero.vel.z, SlowestAhead);
    return {{0.0f, course.GroundAt(z) + CruiseHeight, z}, false, 0.0f, -1};
}

void HumanPilot::Fly(const HeroView& hero) {
    const double now = hero.time;
    // The leap itself: watched, not steered.
    if (hero.sinceJump < Leap) return;
    if (m_finger && hero.diving) {
        // The hero noses over while held: let go.
        Note("%.2f the hero noses over: let go\n", now);
        Decide(now, false);
        return;
    }
    Look(hero);
    const Course& course = GetCourse();
    const Target target = Aim(hero);
    if (target.index != m_aimed) {
        m_aimed = target.index;
        m_groundError = std::normal_distribution<float>(0.0f, GroundJudgement)(GetRandom());
    }
    const float near = target.ring ? NearShare * target.half : CruiseNear;
    // How high the hero is over the ground is hard to read: misjudged by a share of the height, anew for each aim.
    const float over = std::max(hero.pos.y - course.GroundAt(hero.pos.z), 0.0f);
    // The ground and the rocks are watched only as far as they matter soon.
    const float watched = std::min(m_profile.horizon, GroundWatch) * std::max(hero.vel.z, SlowestAhead);
    const Intuition feel(course, m_feel, hero.pos.z + watched, -m_groundError * over, &Rocks(hero));
    const float lead = static_cast<float>(Lead());
    if (m_finger) {
        // Held: would letting go now still carry the hero over the aim? Not
        // when the planned release comes first anyway.
        if (m_plannedRelease >= 0.0 && m_plannedRelease <= now + lead) return;
        const Intuition::Outcome o = feel.Try({hero.pos, hero.vel}, lead, target.pos.z, true);
        if ((o.crossing > target.pos.y + Over && o.clearance >= Clearance) || o.highest > m_feel.ceiling - 1.0f) {
            Note("%.2f letting go now passes %.1f over the aim (%.1f): let go\n", now, o.crossing - target.pos.y, target.pos.y);
            Decide(now, false);
        }
        return;
    }
    // Where the hero will be when a touch decided now lands, and when one decided a moment later would.
    const Intuition::State start = feel.Glide({hero.pos, hero.vel}, lead);
    const bool canStall = hero.sinceJump + lead > 2.0;
    auto cost = [&](const Intuition::State& from, float hold) {
        const Intuition::Outcome o = feel.Try(from, hold, target.pos.z, true);
        if (hold > 0.0f && (o.highest > m_feel.ceiling - 1.0f || (canStall && o.slowest < m_feel.stallSpeed + 1.0f))) return 1e6f;
        float c = std::abs(o.crossing - target.pos.y);
        if (o.clearance < Clearance) c += 20.0f * (Clearance - o.clearance);
        return c;
    };
    auto bestFrom = [&](const Intuition::State& from, float& bestHold) {
        float best = 1e9f;
        for (float hold : Holds) {
            const float c = cost(from, hold);
            if (c < best) best = c, bestHold = hold;
        }
        return best;
    };
    const float glide = cost(start, 0.0f);
    if (glide <= near) return;
    // A touch lifts the hero: no use when a glide already passes over the aim, clear of the ground.
    const Intuition::Outcome glided = feel.Try(start, 0.0f, target.pos.z, true);
    if (glided.crossing > target.pos.y && glided.clearance >= Clearance) return;
    float hold = 0.0f, holdLater = 0.0f;
    const float best = bestFrom(start, hold);
    if (best >= glide - Gain) return;
    // Not yet, while a touch a moment later would still do: the ring is
    // nearer then, and better judged. But not with the ground coming up.
    const float soon = std::min(target.pos.z, start.pos.z + Soon * std::max(start.vel.z, SlowestAhead));
    const bool groundNear = feel.Try(start, 0.0f, soon, true).clearance < WaitClearance;
    if (!groundNear) {
        // Too far yet to bother.
        if (target.pos.z - hero.pos.z > ActWithin * std::max(hero.vel.z, SlowestAhead)) return;
        if (bestFrom(feel.Glide(start, Wait), holdLater) <= std::max(near, best + Gain)) return;
    }
    Note("%.2f at z %.1f, %.1f high, aims at %s %d (%.1f, %.1f): a glide passes %.1f off, a hold of %.2f s %.1f off\n", now, hero.pos.z,
         hero.pos.y, target.ring ? "ring" : "a height over the ground", target.index + 1, target.pos.z, target.pos.y, glide, hold, best);
    Decide(now, true, hold);
}

void HumanPilot::Land(const HeroView& hero) {
    const Course& course = GetCourse();
    if (m_finger) {
        // Still holding from the flight when the parachute opened: let go.
        if (!m_landingTap) {
            Note("%.2f the parachute opened while held: let go\n", hero.time);
            Decide(hero.time, false);
        }
        return;
    }
    if (!course.HasLandingBox()) return;
    const glm::vec3 box = course.LandingBox();
    // Aimed at the middle box; how far away it is, misjudged.
    const float seenZ = box.z + m_boxError * glm::length(box - hero.pos);
    const Intuition feel(course, m_feel);
    const float landsAt = feel.Float({hero.pos, hero.vel}, box);
    const bool beforeBox = hero.pos.z < seenZ - course.LandingHalfLength();
    if (landsAt > seenZ + 2.0f && beforeBox && hero.vel.y > -6.0f) {
        m_landingTap = true;
        Note("%.2f the parachute would come down at z %.1f, past the middle box (%.1f): a tap to sink\n", hero.time, landsAt, seenZ);
        Decide(hero.time, true, 0.12);
    }
}
