#include "GameSetup.h"

#include "data/DataTypes.h"
#include "data/Stats.h"
#include "effects/EffectsTypes.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/LevelManager.h"
#include "level/LevelTypes.h"
#include "platform/app/Report.h"

void GameSetup::RegisterTypes() {
    RegisterDataTypes();
    RegisterEffectsTypes();
    RegisterGameTypes();
    RegisterLevelTypes();
}

void GameSetup::AddReportFields(Report& report) {
    report.Add("level", [] { return nlohmann::ordered_json(Stats::Instance().level()); });
    report.Add("level_index", [] { return nlohmann::ordered_json(Stats::Instance().levelIndex()); });
    report.Add("stage", [] {
        LevelManager* lm = LevelManager::Instance();
        return nlohmann::ordered_json(lm ? lm->m_SubLevelIndex : 0);
    });
    report.Add("stage_count", [] {
        LevelManager* lm = LevelManager::Instance();
        return nlohmann::ordered_json(lm ? lm->m_SubLevelsAmount : 0);
    });
    report.Add("scores", [] { return nlohmann::ordered_json(Stats::Instance().scores()); });
    report.Add("gems", [] { return nlohmann::ordered_json(Stats::Instance().gems()); });
    report.Add("rings", [] { return nlohmann::ordered_json(Stats::Instance().rings()); });
    report.Add("outcome", [] {
        Game* game = Game::Instance();
        return nlohmann::ordered_json(game ? game->Outcome() : "waiting");
    });
}
