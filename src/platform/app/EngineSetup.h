#pragma once
#include <functional>
#include <string>

#include "platform/app/Engine.h"

// The engine's start-up, one for the game, the tests, the tools, the
// benchmarks and the fuzz targets, in this order: the component types are
// registered (the engine's own, then the caller's, each once in the
// process); the project settings are read from the assets and checked;
// the layers and tags are configured from them; and the engine's settings
// come back filled in from them (the physics step, the steps a frame may
// take). The caller sets what is its own (the data folder, the seed, a
// development build) and makes the Engine.
class EngineSetup {
public:
    // Throws DataError with one message that starts with the settings file.
    static EngineConfig Prepare(const std::string& assetsDir, const std::function<void()>& registerTypes = {});
};
