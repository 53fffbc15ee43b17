/*
 * Owns an Engine and, if asked, a temporary data folder, and drives the engine frame by frame.
 * Restart builds a new engine on the same folder, so files saved there are still present in the
 * next run. RunUntil goes by the game's clock, FramesUntil by real time.
 */
#include "support/TestEngine.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "GameSetup.h"
#include "platform/app/DebugLog.h"

namespace fs = std::filesystem;

std::string TestEngine::AssetsDir() { return UPDRAFT_ASSETS_DIR; }

std::string TestEngine::MakeTempDir(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so tmpl then names the new folder.
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

TestEngine::TestEngine(bool withDataDir, float fixedStep) : m_fixedStep(fixedStep) {
    if (withDataDir) m_dataDir = MakeTempDir("updraft-test");
    Restart();
}

void TestEngine::Restart() {
    // A new engine is a new run of the game: what lives as long as the
    // application (its services) starts afresh with it.
    m_engine.reset();
    EngineConfig config = GameSetup::Prepare(AssetsDir());
    config.dataDir = m_dataDir;
    config.fixedStep = m_fixedStep;
    // Without the reset above, the new engine would be constructed while the old one still lived.
    m_engine = std::make_unique<Engine>(config);
}

TestEngine::~TestEngine() {
    // The engine goes first, so its folder is not deleted while it runs.
    m_engine.reset();
    if (!m_dataDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_dataDir, ec);
    }
}

void TestEngine::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) m_engine->Frame(dt, dt);
}

void TestEngine::RunUntil(double seconds, float dt) {
    while (m_engine->GetClock().TimePrecise() + dt * 0.5 < seconds) m_engine->Frame(dt, dt);
}

double TestEngine::FramesUntil(const std::function<bool()>& done, double giveUpSeconds) {
    using Wall = std::chrono::steady_clock;
    double longest = 0.0;
    const auto giveUp = Wall::now() + std::chrono::duration_cast<Wall::duration>(std::chrono::duration<double>(giveUpSeconds));
    while (!done() && Wall::now() < giveUp) {
        const auto start = Wall::now();
        Frames(1);
        // Times the frame alone, without the sleep below.
        longest = std::max(longest, std::chrono::duration<double>(Wall::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
}

int TestEngine::LogLinesWith(const std::string& part) {
    int n = 0;
    for (const auto& line : DebugLog::Lines()) n += line.find(part) != std::string::npos;
    return n;
}
