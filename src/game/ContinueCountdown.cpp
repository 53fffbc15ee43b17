/*
 * Takes the label before subtracting the frame's time, so the first frame after Start shows 6
 * whatever dt is.
 */
#include "game/ContinueCountdown.h"

ContinueCountdown::Tick ContinueCountdown::Update(float dt) {
    Tick t;
    if (m_timeShow <= 0.0f) return t;
    t.label = static_cast<int>(m_timeShow);  // toward zero
    m_timeShow -= dt;
    if (m_timeShow < 1.0f) {
        m_timeShow = -1.0f;
        t.ended = true;
    }
    return t;
}
