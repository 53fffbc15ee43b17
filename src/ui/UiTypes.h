#pragma once

// Registers the UI layer's component types.
void RegisterUiTypes();
