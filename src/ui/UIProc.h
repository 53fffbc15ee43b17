#pragma once
#include <string>
#include <vector>

#include "game/RunScreens.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class DevMenu;
class Game;
class GameUI;
class Node;
class TextLabel;
class Window;
class WndGameOver;
class WndMainMenu;
class WndRateUS;
class wndGameWin;
class wndMessage;
class wndRingCounter;

// The UI controller of the game scene: it owns the HUD and every window,
// opens the end-of-run windows when the game asks, carries out what their
// buttons mean (through RunFlow) and keeps the on-screen debug log.
//
// Start-up, at first activation, in this order: the canvas is drawn by the
// camera; in a development build the developer menu's toggle and the debug
// label come on; the log lines "FIRST launch: ", "DAY: ", "Anti CHEAT: ";
// analytics and the social SDK start; the ads facade is started after the stored "init_ads_delay" (1 s on the
// first launch), and 0.1 s is stored for every later one; the main menu.
//
// What opens which window:
//   scene start                         main menu (the first touch of a run hides it)
//   crash (Game.onGameOver)             game-over window; continue from the second stage on
//   a stage finished, not the last      ring-counter window: next, or continue by video / retry
//   the last stage landed on a box      win window: crystals plain or x2 by video
//   the main menu's rate button         rate window, when its day rule allows
// Every way out of an end-of-run window goes back to a fresh run with the
// main menu over it, except a continue and a retry of the stage.
//
// Windows are kept in the order they opened: the back key (Escape, a phone's
// back button) backs out of the top one; with none open it leaves the run for
// the main menu, and from the main menu the game quits. Enter presses the top
// window's main button. Windows are only ever hidden, never destroyed, so a
// button's own window may close under its click.
//
// The windows are listed once, in the UI tool's table (tools/make_ui.py),
// which writes them into the scene in drawing order (m_windows) along with
// the fields below that name one; a window that needs nothing of this
// controller but the application's moments (onAppPause, onAppResume) is a
// row of that table and its own class.
class UIProc : public Component, public RunScreens {
public:
    UIProc();
    // Copied field by field (TypeRegistry::CopyFields): made anew, the copy becomes the instance.
    UIProc(const UIProc&) = delete;
    ~UIProc() override;
    static UIProc* Instance() { return _instance; }

    Ref<TextLabel> m_txtDebug;
    Ref<GameUI> m_gameUI;
    Ref<Game> m_game;
    Ref<WndMainMenu> m_mainMenu;
    Ref<WndGameOver> m_wndGameOver;
    Ref<wndGameWin> m_wndGameWin;
    Ref<wndRingCounter> m_wndRingCounter;
    Ref<WndRateUS> m_wndRateUS;
    Ref<wndMessage> m_msg;
    Ref<DevMenu> m_devMenu;
    Ref<Node> m_devMenuToggle;   // shown only in a development build
    std::vector<Ref<Window>> m_windows;  // every window, in drawing order
    std::string m_noVideoText;   // said when a rewarded video is asked for and none is ready
    int m_txtDebugLines = 0;

    // RunScreens.
    void ShowMainMenu(bool show) override;
    void ShowGameOver(bool canContinue, int scores) override;
    void ShowRingCounter(int ringScore, int ringAmount, float duration) override;
    void ShowWin(int level, float delay) override;
    RunHud* GameHud() override;
    void HideWindow(RunWindow window) override;
    void EndContinueOffer(RunWindow window) override;
    void NoVideo() override;
    bool IsOpen(RunWindow window) const override;
    void EndRun() override;

    void ShowWinWithDelay();
    void ShowMessage(const std::string& text);
    bool ShowRateUS(bool force);

    // Buttons.
    void onClickContinue();
    void onClickCountieSubLevel();
    void onClickResetSubLevel();
    void onClickNextSubLevel();
    void onClickNext(int multiple);
    void onClickRestart();
    void onClickPlayMain() { ShowMainMenu(false); }

    void SetGemsCount(int gemScore);
    // The debug log of every part; the label shows it while its object is active.
    static void DebugOut(const std::string& str);
    void InitADS();

    // Windows, in the order they opened.
    void WindowShown(Window& window, bool visible);
    std::vector<Window*> VisibleWindows() const;
    Window* TopWindow() const;
    // The back key; false when nothing took it (the game then quits).
    bool Back();
    void Confirm();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnAppPause() override;
    void OnAppResume() override;
    static void RegisterType();

private:
    // One line into the label: after 35 lines it starts afresh.
    void AppendDebugLine(const std::string& str);
    Window* WindowOf(RunWindow window) const;

    std::vector<Ref<Window>> m_openOrder;
    int m_logListener = 0;
    static inline UIProc* _instance = nullptr;
};
