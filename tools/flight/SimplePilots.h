#pragma once
#include <string>

#include "HeroView.h"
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

// Never touches the screen again after the touch that starts the run.
class NeverTouch : public Pilot {
public:
    const char* Name() const override { return "never touch"; }
    bool Hold(const HeroView& hero) override { return !hero.started; }
};

// Presses at once and holds to the end.
class AlwaysHold : public Pilot {
public:
    const char* Name() const override { return "always hold"; }
    bool Hold(const HeroView&) override { return true; }
};

// Touches at random: holds of 0.05 to 0.8 s with gaps of 0.05 to 1.2 s,
// each drawn anew.
class RandomTaps : public Pilot {
public:
    const char* Name() const override { return "random taps"; }
    void Begin(const Course& course, std::mt19937& random) override;
    bool Hold(const HeroView& hero) override;

private:
    bool m_down = false;
    double m_until = 0.0;
};

// Holds for one fixed time, lets go for another, over and over, from a
// moment after the jump that each try draws.
class Rhythm : public Pilot {
public:
    Rhythm(double hold, double release);
    const char* Name() const override { return m_name.c_str(); }
    void Begin(const Course& course, std::mt19937& random) override;
    bool Hold(const HeroView& hero) override;

private:
    double m_hold, m_release;
    double m_phase = 0.0;
    std::string m_name;
};
