// The game in the browser page: the page's refreshes drive the frames (the
// moments of the page are listed in platform/web/BrowserPage.h).
#include "platform/app/WindowedRun.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <emscripten.h>

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/web/BrowserPage.h"
#include "platform/window/SafeArea.h"
#include "platform/window/WindowEvents.h"

namespace {

// What the page's loop holds between refreshes.
struct PageLoop {
    const AppWindow& window;
    Engine& engine;
    const CommandLine& cl;
    InputScript& script;
    std::function<void(int)> ended;
    RenderSystem renderer;
    std::unique_ptr<WindowEvents> events;
    double last = 0.0;  // the last frame's start, milliseconds on the page's clock
    double lastRefresh = 0.0;
    double due = 0.0;   // when the next frame may start, for the target frame rate
    double refresh = 1000.0 / 60.0;  // the screen's measured refresh interval
    bool firstDrawn = false;

    PageLoop(const AppWindow& w, Engine& e, const CommandLine& c, InputScript& s, std::function<void(int)> end)
        : window(w), engine(e), cl(c), script(s), ended(std::move(end)) {}

    void Stop(int status, const char* why) {
        emscripten_cancel_main_loop();
        engine.SetInputPump(nullptr);
        engine.RemoveSystem(&renderer);
        BrowserPage::Detach();
        ended(status);
        BrowserPage::SetState("stopped", why);
    }

    void Tick() {
        const double now = emscripten_get_now();
        const double since = lastRefresh > 0.0 ? now - lastRefresh : refresh;
        lastRefresh = now;
        if (engine.IsPaused()) {
            events->Poll();
            last = now;  // the pause does not count as a long frame
            due = now;
            return;
        }
        // A faster screen than the game's target skips refreshes: a frame is
        // due within half a refresh of its time.
        refresh = refresh * 0.9 + std::clamp(since, 4.0, 50.0) * 0.1;
        const Clock& clock = engine.GetClock();
        // --max-fps (the address's max-fps) replaces the game's target; 0: every refresh.
        if (const int fps = cl.maxFps.value_or(clock.TargetFrameRate()); fps > 0 && clock.FrameCount() > 0) {
            if (now < due - refresh * 0.5) return;
            const double interval = 1000.0 / fps;
            due = now - due > interval ? now + interval : due + interval;
        }
        const float measured = std::min(static_cast<float>((now - last) / 1000.0), 0.25f);
        last = now;
        const float dt = cl.dt.value_or(clock.FrameCount() == 0 ? 1.0f / 60.0f : measured);
        const glm::ivec2 size = BrowserPage::FitCanvas();
        Screen::SetSize(size.x, size.y);
        SafeArea::Set(window.MeasureInsets(), Screen::Size());
        engine.Frame(dt, cl.dt ? dt : measured);
        // For measuring the page's frame rate (bench/web/measure_page.mjs).
        EM_ASM(Module.framesDrawn = (Module.framesDrawn || 0) + 1;);
        if (!firstDrawn) {
            firstDrawn = true;
            BrowserPage::SetState("running");
        }
        if (engine.QuitRequested()) return Stop(0, "the game quit");
        if (cl.frames && clock.FrameCount() >= *cl.frames) return Stop(0, "the scripted run is over");
        if (!cl.frames && cl.seconds && clock.TimePrecise() + dt * 0.5 > *cl.seconds)
            return Stop(0, "the scripted run is over");
    }

    static void Refresh(void* self) { static_cast<PageLoop*>(self)->Tick(); }
};

}  // namespace

// A page without WebGL 2 has nothing to show; the page says why.
const bool WindowedRun::HeadlessWithoutWindow = false;
const bool WindowedRun::InPage = true;

bool WindowedRun::Open(const CommandLine& cl, std::string& error) {
    AppWindow::Options o;
    o.width = cl.width;
    o.height = cl.height;
    if (!m_window.Open(o, error)) return false;
    const glm::ivec2 size = BrowserPage::FitCanvas();
    Screen::SetSize(size.x, size.y);
    SafeArea::Set(m_window.MeasureInsets(), Screen::Size());
    return true;
}

int WindowedRun::Run(Engine& engine, const CommandLine& cl, InputScript& script, UiInput& ui, std::function<void(int)> ended) {
    // The loop lives as long as the page.
    auto* loop = new PageLoop(m_window, engine, cl, script, std::move(ended));
    std::string error;
    if (!loop->renderer.Init(error)) {
        std::fprintf(stderr, "updraft: the renderer does not start: %s\n", error.c_str());
        BrowserPage::SetState("stopped", "the renderer does not start: " + error);
        delete loop;
        return 1;
    }
    if (!cl.screenshotFile.empty()) std::fprintf(stderr, "updraft: the page takes no screenshot; the browser does\n");
    engine.AddSystem(&loop->renderer);
    WindowEvents::Hooks hooks{[this] { return m_window.PixelScale(); }, [this] { return glm::vec2(m_window.DrawableSize()); },
                              nullptr};
    loop->events = std::make_unique<WindowEvents>(engine, ui, std::move(hooks));
    // Escape also leaves the browser's full screen: it backs out of windows but never ends the page.
    engine.GetInput().SetBackFallback(nullptr);
    engine.SetInputPump([loop] {
        loop->events->Poll();
        loop->script.Apply(loop->engine.GetClock().TimePrecise(), loop->engine.GetInput());
    });
    BrowserPage::Attach(engine);
    // 0 frames a second: requestAnimationFrame, the screen's own rate.
    emscripten_set_main_loop_arg(&PageLoop::Refresh, loop, 0, 0);
    BrowserPage::SetState("started");
    return StillRunning;
}
