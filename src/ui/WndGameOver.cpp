#include "ui/WndGameOver.h"

#include <memory>

#include "data/Stats.h"
#include "effects/EffectProc.h"
#include "effects/FxScore.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RunFlow.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "services/ADs.h"
#include "ui/UIProc.h"

void WndGameOver::Show(bool canContinue, int scores) {
    Window::Show(true);
    CancelInvoke();  // a no thanks still due from an earlier opening
    if (TextLabel* score = m_txtScores.Get())
        if (EffectProc* proc = EffectProc::GetProc(score->GetNode())) proc->AddEffect(std::make_unique<FxScore>(0, scores, 0.4f));
    if (TextLabel* best = m_txtBest.Get()) best->text(std::to_string(Stats::Instance().bestScores()));
    if (TextLabel* stage = m_txtStage.Get())
        if (const LevelManager* lm = LevelManager::Instance())
            stage->text("STAGE " + std::to_string(lm->m_SubLevelIndex + 1) + " / " + std::to_string(lm->m_SubLevelsAmount));
    // No video is asked for when there is nothing to continue.
    const bool offer = canContinue && ADs::HasRewardedVideo();
    ShowPart(m_restart, !offer);
    ShowPart(m_continue, offer);
    ShowPart(m_noThanks, false);
    // Each says what it does: restart plays this stage again, the link goes
    // back to the level's first stage (on the first stage that is restart's
    // own place, so there it does not show).
    const LevelManager* lm = LevelManager::Instance();
    const int stage = lm ? lm->m_SubLevelIndex + 1 : 1;
    m_onFirstStage = stage == 1;
    if (Node* n = m_restart.Get())
        if (Node* text = n->FindChild("Text"))
            if (TextLabel* label = text->GetComponent<TextLabel>()) label->text("RETRY STAGE " + std::to_string(stage));
    StartOffer();
}

void WndGameOver::ShowNoThanks() {
    if (!m_onFirstStage) ContinueWindow::ShowNoThanks();
}

void WndGameOver::DisableContinue() {
    StopCountdown();
    ShowPart(m_restart, true);
    ShowPart(m_continue, false);
}

void WndGameOver::onClickContinueCancel() {
    if (Game* game = Game::Instance()) RunFlow::GiveUpContinue(*game);
}

bool WndGameOver::onBack() {
    // Back declines what is on offer; while the offer has no way out yet, it waits.
    if (PartShown(m_noThanks) && PartShown(m_continue)) onClickContinueCancel();
    else if (PartShown(m_restart)) UIProc::Instance()->onClickRestart();
    else if (PartShown(m_noThanks)) onClickContinueCancel();
    return true;
}

void WndGameOver::onConfirm() {
    if (PartShown(m_continue)) UIProc::Instance()->onClickContinue();
    else if (PartShown(m_restart)) UIProc::Instance()->onClickRestart();
}

void WndGameOver::RegisterType() {
    TypeRegistry::Instance()
        .Register<WndGameOver, ContinueWindow>("WndGameOver")
        .Field("m_restart", &WndGameOver::m_restart)
        .Field("m_txtScores", &WndGameOver::m_txtScores)
        .Field("m_txtBest", &WndGameOver::m_txtBest)
        .Field("m_txtStage", &WndGameOver::m_txtStage)
        .Method("onClickContinueCancel", &WndGameOver::onClickContinueCancel);
}
