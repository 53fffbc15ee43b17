#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Engine.h"

// An engine for a test: the project settings and layers, every component
// type registered, and a fresh data folder that is removed afterwards.
class TestEngine {
public:
    explicit TestEngine(bool withDataDir = true, float fixedStep = 0.02f);
    ~TestEngine();

    Engine& engine() { return *m_engine; }
    Scene& scene() { return m_engine->GetScene(); }
    const std::string& dataDir() const { return m_dataDir; }

    // Runs frames of `dt` game seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f);
    // Runs frames until the game clock reaches `seconds`.
    void RunUntil(double seconds, float dt = 1.0f / 60.0f);
    // Runs frames of 1/60 s, each followed by 2 ms of wall time for worker
    // threads, until `done` or `giveUpSeconds` of wall time; returns the
    // longest frame in wall seconds.
    double FramesUntil(const std::function<bool()>& done, double giveUpSeconds = 10.0);
    // The debug log's lines that hold `part`.
    static int LogLinesWith(const std::string& part);
    // A new engine on the same data folder, as after a restart of the game:
    // everything that lives as long as the application (Stats, the
    // services' state, the logs) is made anew with it.
    void Restart();

    static std::string AssetsDir();
    static std::string MakeTempDir(const std::string& prefix);

private:
    std::string m_dataDir;
    float m_fixedStep;
    std::unique_ptr<Engine> m_engine;
};
