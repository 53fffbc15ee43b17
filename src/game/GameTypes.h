#pragma once

// Registers the game-flow component types.
void RegisterGameTypes();
