#include "platform/app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>

#include <SDL.h>

#include "platform/PlatformTypes.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/PageOpener.h"
#include "platform/app/Report.h"
#include "platform/app/WindowedRun.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlSoundBackend.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/haptics/RumbleHaptics.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/EventRecorder.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace fs = std::filesystem;

namespace {

std::string FindAssetsDir(const CommandLine& cl) {
    if (!cl.assetsDir.empty()) return cl.assetsDir;
    if (const char* env = std::getenv("UPDRAFT_ASSETS"); env && *env) return env;
    if (fs::exists("assets/settings/project.json")) return "assets";
#ifdef UPDRAFT_ASSETS_DIR
    return UPDRAFT_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::string DefaultDataDir() {
    char* p = SDL_GetPrefPath("Updraft", "Updraft");
    if (!p) return "updraft-data";
    std::string dir = p;
    SDL_free(p);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

int App::Run(int argc, char** argv, const GameHooks& hooks) {
    CommandLine cl;
    const std::string error = cl.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!error.empty()) {
        std::fprintf(stderr, "updraft: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("updraft %s\n", UPDRAFT_VERSION);
        return 0;
    }

    InputScript script;
    if (!cl.inputFile.empty()) {
        std::string text;
        if (cl.inputFile == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            try {
                text = ReadTextFile(cl.inputFile);
            } catch (const DataError& e) {
                std::fprintf(stderr, "updraft: %s\n", e.what());
                return 2;
            }
        }
        const std::string bad = script.Parse(text, cl.inputFile == "-" ? "<stdin>" : cl.inputFile);
        if (!bad.empty()) {
            std::fprintf(stderr, "updraft: %s\n%s", bad.c_str(), CommandLine::Usage());
            return 2;
        }
    }

    EngineConfig config;
    config.assetsDir = FindAssetsDir(cl);
    const std::string settingsFile = config.assetsDir + "/settings/project.json";
    try {
        config.settings = ParseJsonFile(settingsFile);
        Layers::Configure(config.settings);
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "%s: %s\n", settingsFile.c_str(), e.what());
        return 3;
    }
    config.fixedStep = config.settings.value("fixedStep", 0.02f);
    config.maxStepsPerFrame = config.settings.value("maxStepsPerFrame", 8);
    config.devBuild = cl.dev;
    config.startLevel = cl.startLevel;
    config.startStage = cl.startStage;
    config.seed = cl.seed ? *cl.seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    config.dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    std::error_code ec;
    fs::create_directories(config.dataDir, ec);

    RegisterPlatformTypes();
    if (hooks.registerTypes) hooks.registerTypes();

    const auto wallStart = std::chrono::steady_clock::now();
    // The window comes first so the scene wakes up at the real screen size.
    WindowedRun window;
    bool windowed = false;
    if (!cl.headless) {
        std::string why;
        windowed = window.Open(cl, why);
        if (!windowed) std::fprintf(stderr, "updraft: no display (%s); running headless\n", why.c_str());
    }
    PageOpener::UseSystem(windowed);
    if (windowed) {
        auto device = std::make_unique<OpenAlSoundBackend>();
        std::string why;
        if (device->Open(why)) {
            Audio::SetBackend(std::move(device));
        } else {
            std::fprintf(stderr, "updraft: %s; the game runs silent\n", why.c_str());
            Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        }
        Haptics::SetBackend(std::make_unique<RumbleHaptics>());
    } else {
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        Haptics::SetBackend(std::make_unique<RecordingHaptics>());
    }

    // Sound and haptics close after the engine, whose sources stop on the way out.
    struct CloseDevices {
        ~CloseDevices() {
            Audio::Shutdown();
            Haptics::Shutdown();
        }
    } closeDevices;
    // The UI's input and layout outlive the engine that calls them.
    UiInput ui;
    UiLayout layout;
    Engine engine(config);
    EventRecorder::SetFile(engine.DataPath("events.jsonl"));
    ui.Attach(engine.GetInput());
    engine.AddSystem(&layout);  // before the renderer, which draws what it lays out
    const std::string sceneFile = cl.sceneFile.empty() ? engine.AssetPath("scenes/main.json") : cl.sceneFile;
    try {
        engine.LoadScene(sceneFile);
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    if (hooks.prepareRun) {
        const std::string bad = hooks.prepareRun();
        if (!bad.empty()) {
            std::fprintf(stderr, "updraft: %s\n%s", bad.c_str(), CommandLine::Usage());
            return 2;
        }
    }
    UiLayout::Apply(Screen::Size());

    Report report;
    if (hooks.addReportFields) hooks.addReportFields(report);

    int status = 0;
    if (windowed) {
        status = window.Run(engine, cl, script, ui);
    } else {
        if (!cl.screenshotFile.empty()) std::fprintf(stderr, "updraft: no window, so no screenshot\n");
        const float dt = cl.dt.value_or(1.0f / 60.0f);
        const double seconds = cl.seconds ? *cl.seconds : (cl.frames ? 1e300 : 30.0);
        engine.SetInputPump([&] { script.Apply(engine.GetClock().TimePrecise(), engine.GetInput()); });
        for (;;) {
            const Clock& clock = engine.GetClock();
            if (cl.frames && clock.FrameCount() >= *cl.frames) break;
            if (!cl.frames && clock.TimePrecise() + dt * 0.5 > seconds) break;
            if (engine.QuitRequested()) break;
            engine.Frame(dt, dt);
        }
    }
    engine.Quit();

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!cl.reportFile.empty() && !report.Write(cl.reportFile, engine, wall)) {
        std::fprintf(stderr, "updraft: cannot write the report to %s\n", cl.reportFile.c_str());
        return 1;
    }
    ui.Detach(engine.GetInput());
    engine.RemoveSystem(&layout);
    return status;
}
