#pragma once

// Registers the data layer's component types (called once at start-up).
void RegisterDataTypes();
