#include "game/RunFlow.h"

#include <algorithm>
#include <limits>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RunHud.h"
#include "game/RunScreens.h"
#include "platform/app/Engine.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/EventTracker.h"

namespace {

bool DevelopmentBuild() { return Engine::Exists() && Engine::Get().GetClock().IsDevelopmentBuild(); }

void Hide(Game& game, RunWindow window) {
    if (RunScreens* ui = game.m_ui.Get()) ui->HideWindow(window);
}

void EndOffer(Game& game, RunWindow window) {
    if (RunScreens* ui = game.m_ui.Get()) ui->EndContinueOffer(window);
}

void NoVideo(Game& game) {
    if (RunScreens* ui = game.m_ui.Get()) ui->NoVideo();
}

// The HUD shows the fresh run's counters and the main menu comes over it.
void BackToMenu(Game& game) {
    Stats& stats = Stats::Instance();
    if (RunScreens* ui = game.m_ui.Get()) {
        if (RunHud* hud = ui->GameHud()) hud->UpdateUI(stats.scores(), stats.gems(), stats.rings());
        ui->ShowMainMenu(true);
    }
}

void ContinueRewarded() {
    Analytics::SendEvent("REWARDED_OK_CONTINUE", "level", Stats::Instance().level());
    EventTracker::SendEvent("video_ads_watch", "ad_type", std::string("rewarded"), "placement", std::string("continue"));
}

// The crystals credited and the stage advanced: one save, so that a kill
// leaves the level as it was or all of it done, never the crystals without the
// level or the stage row of one level with the number of the other.
void SaveAdvance(Game& game, int gemScore) {
    Prefs::Transaction together(Engine::Get().GetPrefs());
    if (gemScore != 0) RunFlow::SetGemsCount(game, gemScore);
    game.m_levelManager->NextSubLevel();
}

// The crystals credited, the stage advanced once, a fresh run under the menu.
void CreditAndAdvance(Game& game, int gemScore) {
    SaveAdvance(game, gemScore);
    Hide(game, RunWindow::Win);
    game.Restart();
    BackToMenu(game);
}

}  // namespace

void RunFlow::ContinueAfterCrash(Game& game) {
    Ref<Game> self(&game);
    const bool started = ADs::ShowRewardedVideo([self](int) {
        if (!self) return;  // the scene went while the video played
        ContinueRewarded();
        self->Continue();
        Hide(*self, RunWindow::GameOver);
    });
    if (DevelopmentBuild()) {
        Hide(game, RunWindow::GameOver);
    } else if (!started) {
        Analytics::SendEvent("NO_REWARDED");
        NoVideo(game);
        return;
    }
    EndOffer(game, RunWindow::GameOver);
}

void RunFlow::ContinueToNextStage(Game& game) {
    Ref<Game> self(&game);
    const bool started = ADs::ShowRewardedVideo([self](int) {
        if (!self) return;
        ContinueRewarded();
        NextStage(*self);
        Hide(*self, RunWindow::RingCounter);
    });
    if (DevelopmentBuild()) {
        Hide(game, RunWindow::RingCounter);
    } else if (!started) {
        Stats& stats = Stats::Instance();
        Analytics::SendEvent("NO_REWARDED", "day", stats.DaysFromStart(), "level", stats.level());
        NoVideo(game);
        return;
    }
    EndOffer(game, RunWindow::RingCounter);
}

void RunFlow::RetryStage(Game& game) {
    game.Continue();
    Hide(game, RunWindow::RingCounter);
}

void RunFlow::NextStage(Game& game) {
    SaveAdvance(game, 0);
    Hide(game, RunWindow::Win);
    Hide(game, RunWindow::RingCounter);
    game.Restart();
    BackToMenu(game);
}

void RunFlow::TakeCrystals(Game& game, int multiple) {
    // Credited from the crystals as the window showed them, before the advance
    // that clears them at the end of a level.
    if (multiple == 1) {
        CreditAndAdvance(game, Stats::Instance().gems());
        return;
    }
    Ref<Game> self(&game);
    const bool started = ADs::ShowRewardedVideo([self, multiple](int) {
        if (!self) return;
        Analytics::SendEvent("REWARDED_X2_OK");
        EventTracker::SendEvent("video_ads_watch", "ad_type", std::string("rewarded"), "placement", std::string("jewels_x2"));
        CreditAndAdvance(*self, Stats::Instance().gems() * multiple);
    });
    if (!started) {
        Analytics::SendEvent("NO_REWARDED");
        NoVideo(game);
    }
}

void RunFlow::RestartAfterCrash(Game& game) {
    Hide(game, RunWindow::GameOver);
    if (RunScreens* ui = game.m_ui.Get()) ui->ShowMainMenu(true);
    Stats& stats = Stats::Instance();
    stats.gems(0);
    if (RunScreens* ui = game.m_ui.Get())
        if (RunHud* hud = ui->GameHud()) hud->UpdateUI(stats.scores(), stats.gems(), stats.rings());
    game.Restart();
}

void RunFlow::GiveUpContinue(Game& game) {
    Analytics::SendEvent("click_CONTINUE_cancel", "level", Stats::Instance().level());
    EndOffer(game, RunWindow::GameOver);
    game.m_levelManager->ResetLevelProgress();
    RestartAfterCrash(game);
}

void RunFlow::StepLevel(Game& game, int delta) {
    Stats& stats = Stats::Instance();
    const int level = stats.level() + (delta > 0 ? 1 : -1);
    if (level >= 1) {
        // The level and where its stages start in the row, as playing up to it
        // would leave them, saved as one.
        Prefs::Transaction together(Engine::Get().GetPrefs());
        stats.level(level);
        stats.levelIndex(game.m_levelManager->FirstIndexOf(level));
        game.m_levelManager->ResetLevelProgress();  // from its first stage
    }
    if (delta > 0) Hide(game, RunWindow::Win);
    game.Restart();
    BackToMenu(game);
}

void RunFlow::SetGemsCount(Game& game, int gemScore) {
    Stats& stats = Stats::Instance();
    // At the end of an int the count stays there rather than wrapping.
    const long long sum = stats.allGems() + static_cast<long long>(gemScore) * game.m_gemMultiplyPrize;
    stats.allGems(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}
