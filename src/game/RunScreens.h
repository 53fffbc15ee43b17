#pragma once
#include <string>

class RunHud;

// The end-of-run windows, as the flow closes them.
enum class RunWindow { GameOver, RingCounter, Win };

// The windows of a run as the game and the hero open them (the UI layer implements it).
class RunScreens {
public:
    virtual ~RunScreens() = default;
    virtual void ShowMainMenu(bool show) = 0;
    virtual void ShowGameOver(bool canContinue, int scores) = 0;
    virtual void ShowRingCounter(int ringScore, int ringAmount, float duration) = 0;
    virtual void ShowWin(int level, float delay) = 0;
    virtual RunHud* GameHud() = 0;  // none while the HUD is missing

    // What the run's flow (RunFlow) does to the windows: closes one, or ends
    // its continue offer (a video started, or the player declined it).
    virtual void HideWindow(RunWindow) {}
    virtual void EndContinueOffer(RunWindow) {}
    // A rewarded video was asked for and none was ready: the window stays as it is.
    virtual void NoVideo() {}
    // A run is watched again: the end-of-run windows step aside for the
    // watch's own (no other opens meanwhile), and come back after it.
    virtual void Watching(bool) {}
    // A message box: what the player should know (a replay that cannot be played).
    virtual void Message(const std::string&) {}
    // Whether the window is on screen now (a delayed one counts once it has opened).
    virtual bool IsOpen(RunWindow) const { return false; }
    // The run is over (a restart): what it still had due on the screens goes
    // with it, a delayed window or the HUD's count.
    virtual void EndRun() {}
};
