#include "platform/services/AnalyticsSdk.h"

#include "platform/services/EventRecorder.h"

namespace {
bool g_started = false;
}

void AnalyticsSdk::Start(const std::string& key, bool crashReporting, bool log, int logLevel) {
    g_started = true;
    nlohmann::ordered_json p;
    p["key_length"] = key.size();  // the key itself is not written out
    p["crash_reporting"] = crashReporting;
    p["log"] = log;
    p["log_level"] = logLevel;
    EventRecorder::Record("analytics_sdk", "start", p, false);
}

bool AnalyticsSdk::IsStarted() { return g_started; }

void AnalyticsSdk::Reset() { g_started = false; }

void AnalyticsSdk::LogEvent(const std::string& name) { EventRecorder::Record("analytics_sdk", name, nullptr, false); }

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) j[k] = v;
    EventRecorder::Record("analytics_sdk", name, j, false);
}

