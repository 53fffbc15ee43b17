#pragma once

// Registers the effects layer's component types (called once at start-up).
void RegisterEffectsTypes();
