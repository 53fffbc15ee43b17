/*
 * Calls each component's own RegisterType; a new game-flow component needs its line here.
 */
#include "game/GameTypes.h"

#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/MultiplyScore.h"

void RegisterGameTypes() {
    Game::RegisterType();
    LevelManager::RegisterType();
    Level::RegisterType();
    MultiplyScore::RegisterType();
}
