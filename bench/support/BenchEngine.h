#pragma once
#include "platform/app/Engine.h"

// Settings for an engine set up as the game's: every component type
// registered, the project settings and their layers, the game's assets.
EngineConfig BenchEngineConfig();
