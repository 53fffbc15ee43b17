/*
 * Turns a streak length into a pitch: 2 rings give 1.0, 3 give 1.06, and 10 or more stay at 1.48.
 */
#include "data/RingStreakSound.h"

#include <algorithm>

#include "data/SoundsMan.h"

float RingStreakSound::Pitch(int rings) { return 1.0f + 0.06f * static_cast<float>(std::clamp(rings - 2, 0, 8)); }

bool RingStreakSound::Play(int rings) { return rings >= 2 && SoundsMan::PlayPitch("ring_streak", Pitch(rings), 0.0f); }
