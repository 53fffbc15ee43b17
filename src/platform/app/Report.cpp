/*
 * Gathers a run's numbers into one ordered JSON object and writes it as indented text to a file or
 * to standard output. Build reads the engine's clock and frame times, then calls the fields the
 * game added, and puts the recorded events and the log lines last. Write calls Build itself, so
 * the values are those of the moment of writing. CheckTarget needs no report and touches no file,
 * so it can run before there is anything to write.
 */
#include "platform/app/Report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/render/Screen.h"
#include "platform/services/EventRecorder.h"
#include "platform/window/SafeArea.h"

void Report::Add(std::string name, Field field) { m_fields.emplace_back(std::move(name), std::move(field)); }

nlohmann::ordered_json Report::Build(Engine& engine, double wallSeconds) const {
    nlohmann::ordered_json r;
    r["version"] = UPDRAFT_VERSION;
    r["seed"] = Random::CurrentSeed();
    r["frames"] = engine.GetClock().FrameCount();
    r["fixed_steps"] = engine.GetClock().FixedStepCount();
    r["game_time"] = engine.GetClock().TimePrecise();
    r["wall_time"] = wallSeconds;
    const FrameTimes& times = engine.GetFrameTimes();
    r["frame_ms"] = {{"p50", times.PercentileMs(0.5)}, {"p99", times.PercentileMs(0.99)}};
    const SafeInsets& inset = SafeArea::Insets();
    r["screen"] = {{"size", {Screen::Width(), Screen::Height()}},
                   {"safe_area", {inset.left, inset.top, inset.right, inset.bottom}}};
    // The fields are called here and not when they are added, so whatever they capture must still
    // be alive now. A name used twice, or one already set above, replaces the value but keeps its
    // first place in the order.
    for (const auto& [name, field] : m_fields) r[name] = field();
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& e : EventRecorder::Reported()) {
        nlohmann::ordered_json ev;
        ev["t"] = e.t;
        ev["channel"] = e.channel;
        ev["name"] = e.name;
        // An event without parameters gets an empty object, so a reader need not handle null.
        ev["params"] = e.params.is_null() ? nlohmann::ordered_json::object() : e.params;
        events.push_back(std::move(ev));
    }
    r["events"] = std::move(events);
    r["log"] = DebugLog::Lines();
    return r;
}

bool Report::Write(const std::string& target, Engine& engine, double wallSeconds) const {
    // Texts from outside (a script's click path) may not be UTF-8: they are
    // written with replacement characters rather than losing the report.
    const std::string text = Build(engine, wallSeconds).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();  // a full disk shows only when the buffer goes out
    // The fail bit stays set after a failed open, write or close, so this one test covers all
    // three.
    return !out.fail();
}

std::string Report::CheckTarget(const std::string& target) {
    if (target.empty() || target == "-") return {};
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return target + " is a folder";
        if (::access(target.c_str(), W_OK) != 0) return target + ": " + std::strerror(errno);
        return {};
    }
    // ENOENT goes on, because a file that is yet to be made depends on its folder.
    if (errno != ENOENT) return target + ": " + std::strerror(errno);
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    // A bare name such as report.json has an empty parent path, which means the current folder.
    const std::string dir = parent.empty() ? std::string(".") : parent.string();
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "there is no folder " + dir;
    // Making a file in a folder takes both write and search permission on it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return dir + ": " + std::strerror(errno);
    return {};
}
