#pragma once
#include <vector>

#include "platform/core/Ref.h"

class Component;
class Hero;

// What the hero takes on its way. A ring counts with the run of rings taken
// without a miss, its streak: each one rings a little higher and the HUD
// shows the run; a ring flown past untaken flashes and ends the run. A
// crystal counts one more crystal.
class HeroPickups {
public:
    HeroPickups() { m_ahead.reserve(64); }
    // A new run: no streak, the stage's rings not looked at yet.
    void Reset();
    void Ring(Hero& hero);
    void Crystal(Hero& hero);
    // Each flight step: the rings now behind the hero that it did not take.
    void Watch(Hero& hero);
    int Streak() const { return m_streak; }

private:
    void Missed(Hero& hero, Component& ring);

    int m_streak = 0;
    bool m_watching = false;
    std::vector<Ref<Component>> m_ahead;  // the stage's rings not yet passed, the nearest last
};
