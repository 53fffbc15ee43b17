/*
 * Joins the clock, scene, preferences and input into one running engine and drives them a frame at
 * a time. Frame advances the clock, runs the due fixed steps, then the scheduler and the updates,
 * and leaves a requested reload until those are done. The constructor publishes the instance in
 * g_engine, through which Get and Service find it; the destructor withdraws it last, after the
 * scene, the systems and the services. Pausing and holding play are separate flags that share one
 * sound hold.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/app/Random.h"
#include "platform/audio/Audio.h"
#include "platform/scene/DataError.h"
#include "platform/services/EventRecorder.h"
#include "platform/time/DeviceClock.h"

static Engine* g_engine = nullptr;

static std::string PrefsPath(const EngineConfig& c) { return c.dataDir.empty() ? std::string() : c.dataDir + "/prefs.json"; }

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_clock(m_config.fixedStep, m_config.maxStepsPerFrame),
      m_scheduler(m_clock),
      m_prefs(PrefsPath(m_config), m_config.prefsDisk ? *m_config.prefsDisk : FileOps::System()),
      m_scene(std::make_unique<Scene>()),
      m_startUptimeMillis(DeviceClock::Current().UptimeMillis()) {
    // Set once the members are built, so code run by their constructors does not find this engine
    // through Get.
    g_engine = this;
    m_clock.SetDevelopmentBuild(m_config.devBuild);
    m_templates.SetAssetsDir(m_config.assetsDir);
    Random::Seed(m_config.seed);
    m_prefs.Load();
    // The record of the services' events goes to the data folder, when there is one.
    EventRecorder::SetFile(DataPath("events.jsonl"));
    m_input.SetBackFallback([this] { RequestQuit(); });
}

Engine::~Engine() {
    if (m_paused || m_playHeld) Audio::Hold(false);  // the next engine starts with its sounds heard
    for (EngineSystem* s : m_systems) s->BeforeSceneUnload();
    m_scene.reset();
    // The raw pointers go before the systems they may point to; owned systems are then destroyed
    // from the last adopted to the first.
    m_systems.clear();
    while (!m_ownedSystems.empty()) m_ownedSystems.pop_back();
    // After the scene, while the engine is still there for them.
    m_services.Clear();
    // If another engine has been made since, g_engine points to that one and is left alone.
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() { return *g_engine; }

Services& Engine::WithoutEngine() {
    static Services services;
    return services;
}
bool Engine::Exists() { return g_engine != nullptr; }

double Engine::SecondsSinceStart() const {
    return static_cast<double>(DeviceClock::Current().UptimeMillis() - m_startUptimeMillis) / 1000.0;
}

std::string Engine::AssetPath(const std::string& relative) const {
    return m_config.assetsDir.empty() ? relative : m_config.assetsDir + "/" + relative;
}

std::string Engine::DataPath(const std::string& relative) const {
    // An empty result means there is no data folder, whereas AssetPath falls back to the relative
    // path itself.
    return m_config.dataDir.empty() ? std::string() : m_config.dataDir + "/" + relative;
}

void Engine::AddSystem(EngineSystem* system) {
    // Adding a system twice has no effect, so it gets one call per phase. The order of adding is
    // the order of the calls.
    if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) m_systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(m_systems, system); }

EngineSystem* Engine::AdoptSystem(std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    m_ownedSystems.push_back(std::move(system));
    AddSystem(raw);
    return raw;
}

void Engine::LoadScene(const std::string& file) {
    // Play is released even if the build below throws. The file name is stored only once the new
    // scene is adopted, so a failed load keeps the earlier name.
    HoldPlay(false);
    SceneLoader loader(m_templates);
    m_scene->Adopt(loader.Build(file));
    m_sceneFile = file;
}

void Engine::Frame(float gameDelta, float realDelta) {
    // Held play gives the clock no game time, while real time still passes.
    m_clock.BeginFrame(m_playHeld ? 0.0f : gameDelta * m_timeScale, realDelta);
    m_frameTimes.Add(realDelta);
    if (m_scene->HasPendingStarts()) {
        // What the starts save (a first launch's values) goes to disk as one write.
        Prefs::Transaction saves(m_prefs);
        m_scene->RunPendingStarts();
    }
    if (m_inputPump) m_inputPump();
    while (m_clock.NextFixedStep()) {
        const float dt = m_clock.FixedDeltaTime();
        // Repeated in each step, so that what an earlier step enabled is started before this step
        // updates it.
        m_scene->RunPendingStarts();
        m_poses.BeginStep();
        for (EngineSystem* s : m_systems) s->BeforeFixedStep(dt);
        m_scene->FixedUpdateAll();
        // The separate loops let every system finish one phase before any of them begins the next.
        for (EngineSystem* s : m_systems) s->FixedStep(dt);
        for (EngineSystem* s : m_systems) s->AfterFixedStep(dt);
        m_poses.EndStep();
        m_clock.EndFixedStep();
    }
    m_scheduler.RunDue();
    m_scene->RunPendingStarts();
    m_scene->UpdateAll();
    m_scene->FlushDestroyed();
    // By now the updates and destructions are over, so no component is in the middle of its update
    // when the scene is unloaded. AfterFrame then already works on the new scene.
    if (m_reloadRequested) Reload();
    // A copy locked out of its data folder takes it over once the other one closes.
    if (m_prefs.LockedOut()) m_prefs.Poll(SecondsSinceStart());
    for (EngineSystem* s : m_systems) s->AfterFrame();
    m_input.EndFrame();
}

void Engine::Reload() {
    // Cleared first, so a reload requested during the unload or load is kept for the next frame.
    m_reloadRequested = false;
    for (EngineSystem* s : m_systems) s->BeforeSceneUnload();
    m_scene->UnloadAll();
    try {
        LoadScene(m_sceneFile);
    } catch (const DataError& e) {
        // It loaded once; if it no longer does, there is nothing to play.
        StopOnDataError(e.what());
    }
}

void Engine::StopOnDataError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    m_dataFailed = true;
    m_quitRequested = true;
}

void Engine::Pause() {
    if (m_paused) return;
    m_paused = true;
    m_input.ReleaseAll();
    m_scene->BroadcastPause();
    // A loop (the wind, the music) would go on playing in the background.
    Audio::Hold(true);
    m_prefs.Save();
}

void Engine::Resume() {
    if (!m_paused) return;
    m_paused = false;
    // If play is still held the sound stays silent; it comes back only when neither flag is set.
    Audio::Hold(m_playHeld);
    m_scene->BroadcastResume();
}

void Engine::HoldPlay(bool held) {
    if (m_playHeld == held) return;
    m_playHeld = held;
    Audio::Hold(m_paused || m_playHeld);
}

void Engine::Quit() {
    m_scene->BroadcastQuit();
    m_prefs.Save();
}
