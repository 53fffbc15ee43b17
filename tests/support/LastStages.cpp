/*
 * Loads the main scene with a fake UI and restarts the game on a chosen stage for a test to step
 * through. Play writes the stage into LevelManager and Stats before it calls Restart.
 */
#include "support/LastStages.h"

#include <stdexcept>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "hero/Hero.h"
#include "support/FakeRunUi.h"

LastStages::LastStages() {
    m_t.engine().LoadScene(m_t.engine().AssetPath("scenes/main.json"));
    m_t.Frames(1);
    m_game = Game::Instance();
    m_levels = LevelManager::Instance();
    m_hero = Hero::FromGame();
    if (!m_game || !m_levels || !m_hero) throw std::runtime_error("the main scene has no game, levels or hero");
    m_ui = FakeRunUi::Attach(*m_game);
    // The game takes no touch in its first 0.6 s.
    m_t.RunUntil(0.7, 0.02f);
}

void LastStages::Play(int index) {
    m_levels->m_subLevels.assign(StageCount, SubLevels{1});
    // The level counts from 1 and its index from 0, so index 3 is level 4.
    Stats::Instance().level(index + 1);
    Stats::Instance().levelIndex(index);
    m_levels->m_SubLevelIndex = 0;
    // Drops wins recorded earlier, so the list holds those of this stage.
    m_ui->wins.clear();
    m_game->Restart();
    m_t.Frames(1, 0.02f);
}

Node& LastStages::Finish() { return *m_levels->GetFinishPoint(); }

Node& LastStages::Platform() { return *Finish().FindChild("Platform"); }

void LastStages::Steps(int count) { m_t.Frames(count, 0.02f); }

double LastStages::Time() { return m_t.engine().GetClock().TimePrecise(); }
