#pragma once

class Node;

// The in-game HUD as the game and the hero drive it (the UI layer implements it).
class RunHud {
public:
    virtual ~RunHud() = default;
    virtual void UpdateUI(int scores, int gems, int rings) = 0;
    virtual void SwithIcon() = 0;
    virtual void ProgressReset(int count, int completed) = 0;
    virtual void Rings(int scores) = 0;
    virtual void Gems(int scores) = 0;
    // A ring taken, the `streak`-th in a row without a miss; a ring flown past.
    virtual void RingStreak(int /*streak*/) {}
    virtual void RingMissed() {}

    // What flies into the HUD aims at these: the HUD's own object (the parent
    // of flying copies), the crystal icon and the crystal count label.
    virtual Node* HudObject() = 0;
    virtual Node* GemIcon() = 0;
    virtual Node* GemCount() = 0;
};
