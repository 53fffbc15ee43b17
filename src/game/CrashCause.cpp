/*
 * Maps each crash cause to a fixed string.
 */
#include "game/CrashCause.h"

const char* CrashCauseName(CrashCause cause) {
    switch (cause) {
        case CrashCause::None: return "none";
        case CrashCause::Ground: return "ground";
        case CrashCause::Arch: return "arch";
        case CrashCause::Slab: return "slab";
        case CrashCause::Platform: return "platform";
        case CrashCause::TooFast: return "too_fast";
        case CrashCause::LeftStage: return "left_stage";
        case CrashCause::NeverLanded: return "never_landed";
    }
    // Reached just by a value outside the enum; with no default case, compilers can warn when a
    // new cause is left out.
    return "none";
}
