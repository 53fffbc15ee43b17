#pragma once
#include <functional>
#include <string>

#include "platform/window/AppWindow.h"
#include "platform/window/SafeArea.h"

class Engine;
class InputScript;
class UiInput;
struct CommandLine;

// The game in a window: events feed the input, each frame is drawn and shown,
// the frame time is measured (or --dt), and the frame rate is capped at the
// clock's target. Paused (minimised, in the background) it waits for events.
// The desktop's loop is WindowedRun.cpp; the browser's, driven by the page's
// refreshes, is WindowedRun.web.cpp (its moments: platform/web/BrowserPage.h).
class WindowedRun {
public:
    // What Run gives back in the browser, where the page's loop goes on after it.
    static constexpr int StillRunning = -1;
    // Whether a game without a window runs headless (the desktop) or stops (the browser).
    static const bool HeadlessWithoutWindow;
    // The browser's page: its options come from the address a player opened,
    // so what does not load is said in the game, not by an exit status.
    static const bool InPage;

    // False with the reason when no window can be opened.
    bool Open(const CommandLine& cl, std::string& error);
    // Runs until the frame or time limit, or quit; 0, or 1 when the screenshot
    // cannot be written. In the browser it returns StillRunning at once and
    // calls `ended` with the status when the page's loop stops.
    int Run(Engine& engine, const CommandLine& cl, InputScript& script, UiInput& ui, std::function<void(int)> ended);

private:
    SafeInsets Insets(const CommandLine& cl);

    AppWindow m_window;
};
