#pragma once

// Registers the level layer's component types (called once at start-up).
void RegisterLevelTypes();
