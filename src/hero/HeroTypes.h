#pragma once

// Registers the hero and camera component types.
void RegisterHeroTypes();
