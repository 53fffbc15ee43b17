/*
 * Writes the start call and named events to EventRecorder under "analytics_sdk", and remembers in
 * an engine service that Start was called. Events are recorded whether or not it was.
 */
#include "platform/services/AnalyticsSdk.h"

#include "platform/app/Engine.h"
#include "platform/services/EventRecorder.h"

namespace {
struct SdkState {
    bool started = false;
};
SdkState& S() { return Engine::Service<SdkState>(); }
}  // namespace

void AnalyticsSdk::Start(const std::string& key, bool crashReporting, bool log, int logLevel) {
    S().started = true;
    nlohmann::ordered_json p;
    p["key_length"] = key.size();  // the key itself is not written out
    p["crash_reporting"] = crashReporting;
    p["log"] = log;
    p["log_level"] = logLevel;
    EventRecorder::Record("analytics_sdk", "start", p, false);
}

bool AnalyticsSdk::IsStarted() { return S().started; }

void AnalyticsSdk::LogEvent(const std::string& name) { EventRecorder::Record("analytics_sdk", name, nullptr, false); }

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    // Made an object at once, so an empty list is recorded as {} and not null. A name given twice
    // keeps its last value.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) j[k] = v;
    EventRecorder::Record("analytics_sdk", name, j, false);
}

