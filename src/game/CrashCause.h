#pragma once

// What ended a run in a crash, as the game-over card says it: what the hero
// flew into (the ground, a rock arch, a moving slab, the landing platform's
// side), a landing too fast, leaving the stage, or never landing.
enum class CrashCause { None, Ground, Arch, Slab, Platform, TooFast, LeftStage, NeverLanded };

// Its name in scene data and the run report ("ground", "arch", …; "none").
const char* CrashCauseName(CrashCause cause);
