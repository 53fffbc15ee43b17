#pragma once
#include <string>

#include "platform/app/App.h"
#include "platform/app/Engine.h"

// Everything the game adds to the engine: its component types, its report
// fields and the start the command line chooses (--level, --stage).
class GameSetup {
public:
    static void RegisterTypes();
    // The engine's start-up with the game's types (EngineSetup::Prepare).
    static EngineConfig Prepare(const std::string& assetsDir);
    static void AddReportFields(Report& report);
    static std::string PrepareRun();
    static GameHooks Hooks() { return {&RegisterTypes, &AddReportFields, &PrepareRun}; }
};
