#pragma once
#include "platform/app/App.h"

// Everything the game adds to the engine: its component types and its report fields.
class GameSetup {
public:
    static void RegisterTypes();
    static void AddReportFields(Report& report);
    static GameHooks Hooks() { return {&RegisterTypes, &AddReportFields}; }
};
