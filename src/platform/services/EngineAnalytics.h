#pragma once
#include <string>

#include "platform/services/EventParams.h"

// The engine's own analytics service: typed parameter values.
class EngineAnalytics {
public:
    static void CustomEvent(const std::string& name);
    static void CustomEvent(const std::string& name, const EventParams& params);
};
