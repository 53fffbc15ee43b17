#pragma once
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
};
