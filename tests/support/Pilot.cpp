#include "support/Pilot.h"

#include <cstdio>

#include "game/Game.h"
#include "hero/Hero.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "support/LastStages.h"

void Pilot::Touch(bool press) {
    if (press == m_pressed) return;
    m_pressed = press;
    m_s.game().onClick(press);
    // Times from the first press, which the game script puts at 1 s after start-up.
    if (m_script.empty()) m_first = m_s.Time();
    char line[64];
    std::snprintf(line, sizeof line, "%.2f %s\n", m_s.Time() - m_first + 1.0, press ? "press" : "release");
    m_script += line;
}

std::string Pilot::Fly(double seconds) {
    const double end = m_s.Time() + seconds;
    const int ground = Layers::GetMask({"Ground"});
    while (m_s.Time() < end) {
        const std::string outcome = m_s.game().Outcome();
        if (outcome == "won" || outcome == "crashed") return outcome;
        Hero& hero = m_s.hero();
        if (outcome == "waiting") {
            Touch(true);  // the jump
        } else if (outcome == "flying") {
            RaycastHit hit;
            const float h = Physics::Raycast(hero.HeroPosition(), {0, -1, 0}, 400.0f, ground, hit) ? hit.distance : 400.0f;
            if (!hero.State().canUpMove) Touch(false);
            else if (!m_pressed && h < m_low) Touch(true);
            else if (m_pressed && h > m_high) Touch(false);
        } else if (outcome == "landing") {
            // The parachute drops a touch held through the finish: a hold is a new press.
            if (m_pressed && !hero.State().pressed) Touch(false);
            else Touch(m_landing == Landing::HoldDown);
        }
        m_s.Steps(1);
    }
    return m_s.game().Outcome();
}
