#include "support/StagePilot.h"

#include <cstdio>

#include "game/Game.h"
#include "hero/Hero.h"
#include "GameView.h"
#include "support/LastStages.h"

void StagePilot::Touch(bool press) {
    if (press == m_pressed) return;
    m_pressed = press;
    m_s.game().onClick(press);
    // Times from the first press, which the game script puts at 1 s after start-up.
    if (m_script.empty()) m_first = m_s.Time();
    char line[64];
    std::snprintf(line, sizeof line, "%.2f %s\n", m_s.Time() - m_first + 1.0, press ? "press" : "release");
    m_script += line;
}

std::string StagePilot::Fly(double seconds) {
    const double end = m_s.Time() + seconds;
    while (m_s.Time() < end) {
        const std::string outcome = m_s.game().Outcome();
        if (outcome == "won" || outcome == "crashed") return outcome;
        Hero& hero = m_s.hero();
        if (outcome == "waiting") {
            Touch(true);  // the jump
        } else if (outcome == "flying") {
            if (!m_read) {
                GameView::ReadCourse(hero, m_course);
                m_bot.Begin(m_course, m_random);
                m_read = true;
            }
            HeroView view = GameView::See(hero, m_s.Time());
            view.sinceJump = m_s.Time() - m_first;
            Touch(m_bot.Hold(view));
        } else if (outcome == "landing") {
            // The parachute drops a touch held through the finish: a hold is a new press.
            if (m_pressed && !hero.State().pressed) Touch(false);
            else Touch(m_landing == Landing::HoldDown);
        }
        m_s.Steps(1);
    }
    return m_s.game().Outcome();
}
