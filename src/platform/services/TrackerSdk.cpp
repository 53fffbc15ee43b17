/*
 * Forwards each event to EventRecorder under the "tracker" name, turning any parameters into JSON
 * first.
 */
#include "platform/services/TrackerSdk.h"

#include "platform/services/EventRecorder.h"

void TrackerSdk::TrackEvent(const std::string& name) { EventRecorder::Record("tracker", name, nullptr, true); }

void TrackerSdk::TrackEvent(const std::string& name, const EventParams& params) {
    EventRecorder::Record("tracker", name, EventRecorder::ToJson(params), true);
}
