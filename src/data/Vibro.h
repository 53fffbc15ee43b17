#pragma once
#include <array>

// Light, medium and heavy haptic impacts, each strength at most once per
// 0.05 s of game time, and a switch that turns them all off.
class Vibro {
public:
    static void Light();
    static void Medium();
    static void Heavy();
    static void Mute(bool mute);

private:
    static bool IntCalc(int i);
    static inline double _interval = 0.05;
    // Game time of the last impact of each strength, in double precision: a
    // float clock at 60 fps puts three frames a hair either side of 0.05 s.
    static inline std::array<double, 9> _time{};
};
