/*
 * Passes custom events to EventRecorder under "analytics", turning typed parameters into JSON on
 * the way.
 */
#include "platform/services/EngineAnalytics.h"

#include "platform/services/EventRecorder.h"

void EngineAnalytics::CustomEvent(const std::string& name) { EventRecorder::Record("analytics", name, nullptr, true); }

void EngineAnalytics::CustomEvent(const std::string& name, const EventParams& params) {
    EventRecorder::Record("analytics", name, EventRecorder::ToJson(params), true);
}
