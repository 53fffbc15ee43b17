#include "SimplePilots.h"

void TapSpam::Begin(const Course& course, std::mt19937& random) {
    Pilot::Begin(course, random);
    m_down = false;
}

bool TapSpam::Hold(const HeroView&) {
    m_down = !m_down;
    return m_down;
}
