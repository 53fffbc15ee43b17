#include "platform/app/App.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <SDL.h>

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineSetup.h"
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
#include "platform/prefs/ReplaceFile.h"
#include "platform/scene/DataError.h"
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
    // An installed game, <prefix>/bin/updraft, has its assets in <prefix>/share/updraft/.
    if (char* base = SDL_GetBasePath()) {
        const fs::path installed = (fs::path(base) / "../share/updraft/assets").lexically_normal();
        SDL_free(base);
        std::error_code ec;
        if (fs::exists(installed / "settings/project.json", ec)) return installed.string();
    }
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

// Sound and haptics close after the engine, whose sources stop on the way out.
struct CloseDevices {
    ~CloseDevices() {
        Audio::Shutdown();
        Haptics::Shutdown();
    }
};

// What a run holds, made in this order and gone in the reverse: the UI's
// input and layout outlive the engine that calls them.
struct Session {
    CommandLine cl;
    InputScript script;
    WindowedRun window;
    CloseDevices closeDevices;
    UiInput ui;
    UiLayout layout;
    std::optional<Engine> engine;
    Report report;
    std::chrono::steady_clock::time_point wallStart;
};

// --save-replay: the last run flown, to a file (atomically) or standard output.
bool SaveReplay(const CommandLine& cl, const GameHooks& hooks) {
    const std::string text = hooks.replays.last ? hooks.replays.last() : std::string();
    if (text.empty()) {
        std::fprintf(stderr, "updraft: --save-replay: no run was flown; nothing written\n");
        return false;
    }
    if (cl.saveReplayFile == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::string why;
    const Replaced done = ReplaceFile(cl.saveReplayFile, text, why);
    if (done != Replaced::Yes) std::fprintf(stderr, "updraft: --save-replay: %s\n", why.c_str());
    return done != Replaced::No;
}

// The end of every run: the game quits, the replay and the report are written.
int Finish(Session& s, const GameHooks& hooks, int status) {
    Engine& engine = *s.engine;
    engine.Quit();
    if (engine.DataFailed() && status == 0) status = 3;
    if (const std::string why = hooks.replays.failure ? hooks.replays.failure() : std::string(); !why.empty()) {
        std::fprintf(stderr, "updraft: the replay %s could not be played: %s\n", s.cl.replayFile.c_str(), why.c_str());
        status = 3;
    }
    if (!s.cl.saveReplayFile.empty() && !SaveReplay(s.cl, hooks)) status = 4;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.wallStart).count();
    if (!s.cl.reportFile.empty() && !s.report.Write(s.cl.reportFile, engine, wall)) {
        std::fprintf(stderr, "updraft: cannot write the report to %s\n", s.cl.reportFile.c_str());
        return 4;
    }
    s.ui.Detach(engine.GetInput());
    engine.RemoveSystem(&s.layout);
    return status;
}

}  // namespace

int App::Run(int argc, char** argv, const GameHooks& hooks) {
#ifdef SIGXFSZ
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which
    // every writer handles as a full disk, instead of the signal killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    auto session = std::make_unique<Session>();
    Session& s = *session;
    CommandLine& cl = s.cl;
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

    if (const std::string why = Report::CheckTarget(cl.reportFile); !why.empty()) {
        std::fprintf(stderr, "updraft: --report: %s\n%s", why.c_str(), CommandLine::Usage());
        return 2;
    }
    if (const std::string why = Report::CheckTarget(cl.saveReplayFile); !why.empty()) {
        std::fprintf(stderr, "updraft: --save-replay: %s\n%s", why.c_str(), CommandLine::Usage());
        return 2;
    }
    const bool replaying = !cl.replayFile.empty();

    InputScript& script = s.script;
    if (!cl.inputFile.empty()) {
        std::string text;
        try {
            // A pipe serves, a folder does not; neither is read past the limit.
            text = cl.inputFile == "-" ? ReadTextStream(std::cin, "<stdin>", InputScript::kMaxBytes)
                                       : ReadTextFile(cl.inputFile, true, InputScript::kMaxBytes);
        } catch (const DataError& e) {
            std::fprintf(stderr, "updraft: %s\n", e.what());
            return 2;
        }
        const std::string bad = script.Parse(text, cl.inputFile == "-" ? "<stdin>" : cl.inputFile);
        if (!bad.empty()) {
            std::fprintf(stderr, "updraft: %s\n%s", bad.c_str(), CommandLine::Usage());
            return 2;
        }
    }

    EngineConfig config;
    try {
        config = EngineSetup::Prepare(FindAssetsDir(cl), hooks.registerTypes);
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    config.devBuild = cl.dev;
    config.startLevel = cl.startLevel;
    config.startStage = cl.startStage;
    config.seed = cl.seed ? *cl.seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    config.dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    std::error_code ec;
    fs::create_directories(config.dataDir, ec);

    // A replay that does not load is status 3; in the page, a message box in the game.
    std::string refused;
    if (replaying) {
        const std::string bad = hooks.replays.load ? hooks.replays.load(cl.replayFile, config.assetsDir) : "this game plays no replays";
        if (!bad.empty()) {
            std::fprintf(stderr, "updraft: the replay %s does not load: %s\n", cl.replayFile.c_str(), bad.c_str());
            if (!WindowedRun::InPage) return 3;
            refused = bad;
        }
    }

    s.wallStart = std::chrono::steady_clock::now();
    // The window comes first so the scene wakes up at the real screen size.
    WindowedRun& window = s.window;
    bool windowed = false;
    if (!cl.headless) {
        std::string why;
        windowed = window.Open(cl, why);
        if (!windowed && !WindowedRun::HeadlessWithoutWindow) {
            std::fprintf(stderr, "updraft: no window: %s\n", why.c_str());
            return 1;
        }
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

    UiInput& ui = s.ui;
    Engine& engine = s.engine.emplace(config);
    // A replay plays on the player's save and settings and leaves them, and the analytics file, as they were.
    if (replaying && refused.empty()) {
        engine.GetPrefs().StopSaving();
        EventRecorder::SetFile({});
    }
    ui.Attach(engine.GetInput());
    engine.AddSystem(&s.layout);  // before the renderer, which draws what it lays out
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
    // Headless, a replay runs to its end in frames of one physics step.
    const bool quitAtReplayEnd = replaying && !windowed && !cl.seconds && !cl.frames;
    if (replaying && refused.empty()) {
        const std::string bad = hooks.replays.play ? hooks.replays.play(quitAtReplayEnd) : "this game plays no replays";
        if (!bad.empty()) {
            std::fprintf(stderr, "updraft: the replay %s does not load: %s\n", cl.replayFile.c_str(), bad.c_str());
            if (!WindowedRun::InPage) return 3;
            refused = bad;
        }
    }
    if (!refused.empty() && hooks.replays.refuse) hooks.replays.refuse(refused);
    UiLayout::Apply(Screen::Size());

    if (hooks.addReportFields) hooks.addReportFields(s.report);

    int status = 0;
    if (windowed) {
        status = window.Run(engine, cl, script, ui, [&s, hooks](int end) { Finish(s, hooks, end); });
        // In the browser the page's loop goes on after this returns, and owns the run.
        if (status == WindowedRun::StillRunning) {
            session.release();
            return 0;
        }
    } else {
        if (!cl.screenshotFile.empty()) std::fprintf(stderr, "updraft: no window, so no screenshot\n");
        const float dt = cl.dt.value_or(replaying ? config.fixedStep : 1.0f / 60.0f);
        const double seconds = cl.seconds ? *cl.seconds : (cl.frames || quitAtReplayEnd ? 1e300 : 30.0);
        engine.SetInputPump([&] { script.Apply(engine.GetClock().TimePrecise(), engine.GetInput()); });
        for (;;) {
            const Clock& clock = engine.GetClock();
            if (cl.frames && clock.FrameCount() >= *cl.frames) break;
            if (!cl.frames && clock.TimePrecise() + dt * 0.5 > seconds) break;
            if (engine.QuitRequested()) break;
            engine.Frame(dt, dt);
        }
    }
    return Finish(s, hooks, status);
}
