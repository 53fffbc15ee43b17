#pragma once
#include <string>
#include <utility>
#include <vector>

// The event-analytics service, kept on the device: it takes events whose
// parameter values are texts.
class AnalyticsSdk {
public:
    static void Start(const std::string& key, bool crashReporting, bool log, int logLevel);
    static bool IsStarted();
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params);
};
