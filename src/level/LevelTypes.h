#pragma once

// Registers the level-object component types.
void RegisterLevelTypes();
