#pragma once
#include <string>

#include "platform/window/AppWindow.h"

class Engine;
class InputScript;
class UiInput;
struct CommandLine;

// The game in a window: events feed the input, each frame is drawn and shown,
// the frame time is measured (or --dt), and the frame rate is capped at the
// clock's target. Paused (minimised, in the background) it waits for events.
class WindowedRun {
public:
    // False with the reason when no window can be opened.
    bool Open(const CommandLine& cl, std::string& error);
    // Runs until the frame or time limit, or quit; 0, or 1 when the screenshot cannot be written.
    int Run(Engine& engine, const CommandLine& cl, InputScript& script, UiInput& ui);

private:
    AppWindow m_window;
};
