#pragma once
#include "Pilot.h"

// Players who do not look: they start the run with a press like everyone,
// then keep one habit whatever happens.

// Taps as fast as the game can tell: held one physics step, released the next.
class TapSpam : public Pilot {
public:
    const char* Name() const override { return "tap spam"; }
    void Begin(const Course& course, std::mt19937& random) override;
    bool Hold(const HeroView& hero) override;

private:
    bool m_down = false;
};

// Never touches the screen.
class NeverTouch : public Pilot {
public:
    const char* Name() const override { return "never touch"; }
    bool Hold(const HeroView&) override { return false; }
};

// Presses at once and holds to the end.
class AlwaysHold : public Pilot {
public:
    const char* Name() const override { return "always hold"; }
    bool Hold(const HeroView&) override { return true; }
};
