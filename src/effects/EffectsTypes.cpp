/*
 * Registers the effect processor and the two components that queue effects on it.
 */
#include "effects/EffectsTypes.h"

#include "effects/CoinsUI.h"
#include "effects/ConfettiUI.h"
#include "effects/EffectProc.h"

void RegisterEffectsTypes() {
    EffectProc::RegisterType();
    CoinsUI::RegisterType();
    ConfettiUI::RegisterType();
}
