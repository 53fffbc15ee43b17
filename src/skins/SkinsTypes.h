#pragma once

// Registers the skin types and makes the catalogue the game's skin wearer.
void RegisterSkinsTypes();
