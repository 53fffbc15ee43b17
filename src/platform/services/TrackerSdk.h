#pragma once
#include <string>

#include "platform/services/EventParams.h"

// The second analytics service, with its own event names.
class TrackerSdk {
public:
    static void TrackEvent(const std::string& name);
    static void TrackEvent(const std::string& name, const EventParams& params);
};
