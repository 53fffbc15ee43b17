/*
 * Appends each impact with the clock's time, or 0 without an engine.
 */
#include "platform/haptics/RecordingHaptics.h"

#include "platform/app/Engine.h"

void RecordingHaptics::Impact(HapticImpact strength) {
    m_impacts.push_back({strength, Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0});
}
