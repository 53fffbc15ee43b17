#include "GameSetup.h"

#include "data/DataTypes.h"
#include "platform/app/Report.h"

void GameSetup::RegisterTypes() { RegisterDataTypes(); }

void GameSetup::AddReportFields(Report&) {}
