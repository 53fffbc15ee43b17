#pragma once

class RunHud;

// The windows of a run as the game and the hero open them (the UI layer implements it).
class RunScreens {
public:
    virtual ~RunScreens() = default;
    virtual void ShowMainMenu(bool show) = 0;
    virtual void ShowGameOver(bool canContinue, int scores) = 0;
    virtual void ShowRingCounter(int ringScore, int ringAmount, float duration) = 0;
    virtual void ShowWin(int level, float delay) = 0;
    virtual RunHud* GameHud() = 0;  // none while the HUD is missing
};
