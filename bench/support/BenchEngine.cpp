/*
 * Takes the engine's settings from the game's own setup.
 */
#include "support/BenchEngine.h"

#include "GameSetup.h"

EngineConfig BenchEngineConfig() { return GameSetup::Prepare(UPDRAFT_ASSETS_DIR); }
