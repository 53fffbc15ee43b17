/*
 * Passes each event name, with or without parameters, straight to the tracker SDK, and registers
 * the component under its scene name.
 */
#include "services/EventTracker.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/services/TrackerSdk.h"

void EventTracker::SendEvent(const std::string& eventName) { TrackerSdk::TrackEvent(eventName); }

void EventTracker::SendEvent(const std::string& eventName, const EventParams& parameters) {
    TrackerSdk::TrackEvent(eventName, parameters);
}

void EventTracker::RegisterType() { TypeRegistry::Instance().Register<EventTracker>("EventTracker"); }
