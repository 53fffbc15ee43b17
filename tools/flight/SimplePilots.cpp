/*
 * Fixed habits that answer each step from a toggle, a random timer or a repeating phase, and use
 * the hero's view for its start and times alone. Begin resets or redraws that state, so one pilot
 * can fly many tries.
 */
#include "SimplePilots.h"

#include <cmath>
#include <cstdio>


void TapSpam::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    m_down = false;
}

bool TapSpam::Hold(const HeroView&) {
    m_down = !m_down;
    return m_down;
}

void RandomTaps::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    m_down = false;
    m_until = 0.0;
}

bool RandomTaps::Hold(const HeroView& hero) {
    if (!hero.started) return true;
    if (hero.time >= m_until) {
        // The first call after the start flips to down, so the starting touch runs on into a drawn
        // hold.
        m_down = !m_down;
        const double most = m_down ? 0.8 : 1.2;
        m_until = hero.time + std::uniform_real_distribution<double>(0.05, most)(GetRandom());
    }
    return m_down;
}

Rhythm::Rhythm(double hold, double release) : m_hold(hold), m_release(release) {
    char name[48];
    std::snprintf(name, sizeof name, "rhythm %.2g/%.2g", hold, release);
    m_name = name;
}

void Rhythm::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    m_phase = std::uniform_real_distribution<double>(0.0, m_hold + m_release)(random);
}

bool Rhythm::Hold(const HeroView& hero) {
    if (!hero.started) return true;
    const double period = m_hold + m_release;
    // With 0.3 held, 0.5 released and a phase of 0.6, the finger is up at the jump and goes down
    // 0.2 s later.
    const double t = std::fmod(hero.sinceJump + m_phase, period);
    return t < m_hold;
}
