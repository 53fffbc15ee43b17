/*
 * Opens the window and runs the desktop's frame loop in it. Each turn measures the time since the
 * last one, refreshes the screen size and insets, has the engine make one frame, then swaps and
 * sleeps up to the frame cap. Open must have succeeded before Run, which uses the window it
 * opened. For the length of the loop the engine borrows a renderer and an input pump that belong
 * to Run.
 */
#include "platform/app/WindowedRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <SDL.h>

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/window/SafeArea.h"
#include "platform/window/WindowEvents.h"

const bool WindowedRun::HeadlessWithoutWindow = true;
const bool WindowedRun::InPage = false;

// What the window measures, unless the command line says what a phone would cover.
SafeInsets WindowedRun::Insets(const CommandLine& cl) {
    if (!cl.safeArea) return m_window.MeasureInsets();
    const auto& in = *cl.safeArea;
    return {in[0], in[1], in[2], in[3]};
}

bool WindowedRun::Open(const CommandLine& cl, std::string& error) {
    AppWindow::Options o;
    o.width = cl.width;
    o.height = cl.height;
    o.fullscreen = cl.fullscreen;
    if (!m_window.Open(o, error)) return false;
    // A cap given for measuring is the only limit: vsync would add its own.
    if (cl.maxFps) m_window.SetVsync(false);
    const glm::ivec2 size = m_window.DrawableSize();
    Screen::SetSize(size.x, size.y);
    // Comes after SetSize, since Screen::Size() must already give the new size.
    SafeArea::Set(Insets(cl), Screen::Size());
    return true;
}

int WindowedRun::Run(Engine& engine, const CommandLine& cl, InputScript& script, UiInput& ui, std::function<void(int)> /*ended*/) {
    using SteadyClock = std::chrono::steady_clock;
    RenderSystem renderer;
    std::string error;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "updraft: the renderer does not start: %s\n", error.c_str());
        return 1;
    }
    // Smooth edges where a graphics card draws; a software one cannot afford them.
    if (!m_window.IsSoftwareRenderer()) renderer.SetSamples(4);
    engine.AddSystem(&renderer);
    WindowEvents events(engine, ui,
                        {[this] { return m_window.PixelScale(); }, [this] { return glm::vec2(m_window.DrawableSize()); },
                         [this] { m_window.ToggleFullscreen(); }});
    engine.SetInputPump([&] {
        events.Poll();
        script.Apply(engine.GetClock().TimePrecise(), engine.GetInput());
    });

    const Clock& clock = engine.GetClock();
    // Without a limit this is a time the game does not reach, so the comparisons below need no
    // special case.
    const double seconds = cl.seconds ? *cl.seconds : 1e300;
    auto last = SteadyClock::now();
    int status = 0;
    for (;;) {
        if (cl.frames && clock.FrameCount() >= *cl.frames) break;
        if (engine.QuitRequested()) break;
        if (engine.IsPaused()) {
            // With a null event SDL leaves what arrives in the queue for Poll to read. The 100 ms
            // limit lets the loop look at the quit request again even when nothing arrives.
            SDL_WaitEventTimeout(nullptr, 100);
            events.Poll();
            last = SteadyClock::now();  // the pause does not count as a long frame
            continue;
        }
        const auto start = SteadyClock::now();
        // A stall counts for at most a quarter of a second: after a hang of 2 s the measured time
        // is 0.25.
        const float measured = std::min(std::chrono::duration<float>(start - last).count(), 0.25f);
        last = start;
        const float dt = cl.dt.value_or(clock.FrameCount() == 0 ? 1.0f / 60.0f : measured);
        const glm::ivec2 size = m_window.DrawableSize();
        Screen::SetSize(size.x, size.y);
        SafeArea::Set(Insets(cl), Screen::Size());
        engine.Frame(dt, cl.dt ? dt : measured);
        // Foresees the loop's exits, because the screenshot belongs to the last frame and is taken
        // before the swap. A frame limit overrides the seconds. Half a step of slack absorbs
        // rounding: with dt 0.1 and a limit of 1, a clock at 0.9 goes on (0.95) and one at about
        // 1.0 ends the run (1.05).
        const bool lastFrame = (cl.frames && clock.FrameCount() >= *cl.frames) ||
                               (!cl.frames && clock.TimePrecise() + dt * 0.5 > seconds) || engine.QuitRequested();
        if (lastFrame && !cl.screenshotFile.empty()) {
            if (!renderer.WriteScreenshot(cl.screenshotFile)) {
                std::fprintf(stderr, "updraft: cannot write the screenshot %s\n", cl.screenshotFile.c_str());
                status = 1;
            }
        }
        m_window.Swap();
        if (!cl.frames && clock.TimePrecise() + dt * 0.5 > seconds) break;
        // The wait counts from the frame's start, so the work is part of the interval: at 50 fps a
        // frame that took 5 ms sleeps about 15 more, and one that took over 20 does not sleep. A
        // cap of 0 or less means no wait.
        if (const int fps = cl.maxFps.value_or(clock.TargetFrameRate()); fps > 0) {
            const auto due = start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    // The pump refers to locals and the renderer is one, so the engine must let go of both before
    // they are destroyed.
    engine.SetInputPump(nullptr);
    engine.RemoveSystem(&renderer);
    return status;
}
