#pragma once
#include <string>

#include "platform/app/App.h"
#include "platform/app/Engine.h"

// Everything the game adds to the engine: its component types, its report
// fields, the start the command line chooses (--level, --stage), the run
// recorder, and the replays of --replay and --save-replay.
class GameSetup {
public:
    static void RegisterTypes();
    // The engine's start-up with the game's types (EngineSetup::Prepare).
    static EngineConfig Prepare(const std::string& assetsDir);
    static void AddReportFields(Report& report);
    static std::string PrepareRun();
    static std::string LoadReplay(const std::string& file, const std::string& assetsDir);
    static std::string PlayReplay(bool quitAtEnd);
    static void RefuseReplay(const std::string& why);
    static std::string ReplayFailure();
    static std::string LastReplay();
    static GameHooks Hooks() {
        return {&RegisterTypes, &AddReportFields, &PrepareRun, {&LoadReplay, &PlayReplay, &RefuseReplay, &ReplayFailure, &LastReplay}};
    }
};
