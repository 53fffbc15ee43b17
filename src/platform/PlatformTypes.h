#pragma once

// Registers the engine's own component types (called once at start-up).
void RegisterPlatformTypes();
