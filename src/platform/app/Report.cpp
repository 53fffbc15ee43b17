#include "platform/app/Report.h"

#include <cstdio>
#include <fstream>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/services/EventRecorder.h"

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
    for (const auto& [name, field] : m_fields) r[name] = field();
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& e : EventRecorder::Reported()) {
        nlohmann::ordered_json ev;
        ev["t"] = e.t;
        ev["channel"] = e.channel;
        ev["name"] = e.name;
        ev["params"] = e.params.is_null() ? nlohmann::ordered_json::object() : e.params;
        events.push_back(std::move(ev));
    }
    r["events"] = std::move(events);
    r["log"] = DebugLog::Lines();
    return r;
}

bool Report::Write(const std::string& target, Engine& engine, double wallSeconds) const {
    const std::string text = Build(engine, wallSeconds).dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}
