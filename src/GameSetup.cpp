#include "GameSetup.h"

#include "effects/EffectsTypes.h"
#include "level/LevelTypes.h"
#include "platform/app/Report.h"

void GameSetup::RegisterTypes() {
    RegisterEffectsTypes();
    RegisterLevelTypes();
}

void GameSetup::AddReportFields(Report&) {}
