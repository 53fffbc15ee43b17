#pragma once

// Light, medium and heavy haptic impacts, and a switch that turns them all off.
// Impacts closer together than a hand tells apart are felt as one: an impact
// asked for within MergeWindow of an earlier request at least as strong is
// not played and keeps the window open, so a trail of crystals or the
// climb's rumble is one pulse, while a stronger impact always plays.
class Vibro {
public:
    static void Light();
    static void Medium();
    static void Heavy();
    static void Mute(bool mute);

    static constexpr double MergeWindow = 0.35;

private:
    static bool Take(int strength);
};
