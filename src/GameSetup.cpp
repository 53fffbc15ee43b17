#include "GameSetup.h"

#include "platform/app/Report.h"

void GameSetup::RegisterTypes() {}

void GameSetup::AddReportFields(Report&) {}
