#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Services.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/PoseHistory.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameTimes.h"
#include "platform/time/Scheduler.h"

struct EngineConfig {
    std::string assetsDir = "assets";
    std::string dataDir;  // prefs and logs; empty: nothing is written to disk
    float fixedStep = 0.02f;
    int maxStepsPerFrame = 8;
    bool devBuild = false;
    int startLevel = -1;  // where the run starts, from the command line; -1: the saved progress
    int startStage = -1;
    uint32_t seed = 1;
    nlohmann::json settings = nlohmann::json::object();  // the project settings file
    FileOps* prefsDisk = nullptr;  // where the preferences file is kept; null: the system's files
};

// A piece of the engine that takes part in the frame: physics, drawing, sound.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeforeFixedStep(float /*dt*/) {}  // before the components' physics step
    virtual void FixedStep(float /*dt*/) {}        // after it: the world steps
    // After every system's step: what the step found (trigger contacts) is
    // told, so handlers never run inside a step.
    virtual void AfterFixedStep(float /*dt*/) {}
    virtual void AfterFrame() {}                   // after the updates and the frame's destruction
    virtual void BeforeSceneUnload() {}
};

// The running engine: clock, scene, timed calls, preferences and input, and
// the frame loop that drives them:
//   the clocks advance; components that were enabled start; input is handled;
//   the fixed steps that are due run (components, then the systems, then
//   what the systems found is told; the moving nodes' poses are kept after
//   each, for drawing between steps);
//   timed calls and routines that are due run; components update;
//   objects destroyed in the frame go; the systems draw.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();
    // The running engine's one of a kind (Services); with no engine running
    // (a tool, a test of a plain class), the process's own.
    template <class T>
    static T& Service();

    Clock& GetClock() { return m_clock; }
    const FrameTimes& GetFrameTimes() const { return m_frameTimes; }
    Scene& GetScene() { return *m_scene; }
    Scheduler& GetScheduler() { return m_scheduler; }
    Prefs& GetPrefs() { return m_prefs; }
    Input& GetInput() { return m_input; }
    TemplateStore& Templates() { return m_templates; }
    // Poses of moving nodes at the last two steps, for drawing between them.
    PoseHistory& Poses() { return m_poses; }
    const EngineConfig& Config() const { return m_config; }
    const nlohmann::json& Settings() const { return m_config.settings; }
    // Seconds of the device's monotonic clock since this engine (the
    // application) started, counting pauses and sleep, whatever the frame
    // loop did meanwhile. The trusted clock is built on it.
    double SecondsSinceStart() const;
    std::string AssetPath(const std::string& relative) const;
    std::string DataPath(const std::string& relative) const;

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // Adds a system the engine owns; owned systems go after the scene.
    EngineSystem* AdoptSystem(std::unique_ptr<EngineSystem> system);

    // Loads a scene file and wakes its components. Throws DataError.
    void LoadScene(const std::string& file);
    // Reloads the current scene at the end of the frame.
    void RequestReload() { m_reloadRequested = true; }
    const std::string& SceneFile() const { return m_sceneFile; }

    void Frame(float gameDelta, float realDelta);
    // Called in each frame after the clocks advance: feeds the frame's input.
    void SetInputPump(std::function<void()> pump) { m_inputPump = std::move(pump); }

    // Application moments.
    void Pause();
    void Resume();
    void Quit();  // tells every component, then saves the preferences
    bool IsPaused() const { return m_paused; }
    // Play held (a pause window is up): game time stands, so no fixed step
    // and no timed call comes due, while frames still run for the windows.
    // Sound is silent while paused or held. A new scene starts in play.
    void HoldPlay(bool held);
    bool PlayHeld() const { return m_playHeld; }
    // A data file read while the game runs did not load: says so on stderr
    // and ends the run, whose exit status then tells it.
    void StopOnDataError(const std::string& message);
    bool DataFailed() const { return m_dataFailed; }
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

private:
    void Reload();

    static Services& WithoutEngine();

    EngineConfig m_config;
    Services m_services;  // first made, so it is there for everything below
    Clock m_clock;
    PoseHistory m_poses{m_clock};
    FrameTimes m_frameTimes;
    Scheduler m_scheduler;
    Prefs m_prefs;
    Input m_input;
    TemplateStore m_templates;
    std::unique_ptr<Scene> m_scene;
    std::vector<EngineSystem*> m_systems;
    std::vector<std::unique_ptr<EngineSystem>> m_ownedSystems;
    std::function<void()> m_inputPump;
    std::string m_sceneFile;
    bool m_reloadRequested = false;
    bool m_paused = false;
    bool m_playHeld = false;
    bool m_quitRequested = false;
    bool m_dataFailed = false;
    int64_t m_startUptimeMillis = 0;
};

template <class T>
T& Engine::Service() {
    return Exists() ? Get().m_services.Get<T>() : WithoutEngine().Get<T>();
}
