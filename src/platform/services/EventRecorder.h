#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/EventParams.h"

// Where the local analytics services put what they receive: kept for the run
// report, appended to a file of JSON lines in the data directory and offered
// to the HTTP collector when one is set. With analytics off in the settings,
// nothing is kept, written or sent.
class EventRecorder {
public:
    struct Event {
        double t = 0.0;
        std::string channel;
        std::string name;
        nlohmann::ordered_json params;  // keys in the order given, or null
    };

    // `reported`: the event shows in the run report (one channel per service family).
    static void Record(const std::string& channel, const std::string& name, nlohmann::ordered_json params, bool reported);
    static const std::vector<Event>& Reported();
    static nlohmann::ordered_json ToJson(const EventParams& params);
    static void SetFile(std::string path);
    static void Clear();
};
