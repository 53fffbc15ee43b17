#include "ui/WndGameOver.h"

#include <memory>

#include "data/Stats.h"
#include "effects/EffectProc.h"
#include "effects/FxScore.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RunFlow.h"
#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "services/ADs.h"
#include "ui/UIProc.h"

namespace {
void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}
bool Shown(const Ref<Node>& node) { return node && node->ActiveInHierarchy(); }
}  // namespace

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
    SetActive(m_restart, !offer);
    SetActive(m_continue, offer);
    SetActive(m_noThanks, false);
    // Without an offer there is nothing to thank for: the link says where it goes.
    if (Node* n = m_noThanks.Get())
        if (Node* text = n->FindChild("Text"))
            if (TextLabel* label = text->GetComponent<TextLabel>()) label->text(offer ? "NO THANKS" : "BACK TO STAGE 1");
    Invoke("ShowNoThanks", 1.4f);
    m_countdown.Start();
}

void WndGameOver::DisableContinue() {
    m_countdown.Stop();
    SetActive(m_restart, true);
    SetActive(m_continue, false);
}

void WndGameOver::ShowNoThanks() { SetActive(m_noThanks, true); }

void WndGameOver::onClickContinueCancel() {
    if (Game* game = Game::Instance()) RunFlow::GiveUpContinue(*game);
}

void WndGameOver::OnUpdate() {
    const ContinueCountdown::Tick tick = m_countdown.Update(Engine::Get().GetClock().DeltaTime());
    if (tick.label >= 0)
        if (TextLabel* timer = m_txtTimer.Get()) timer->text(std::to_string(tick.label));
    if (Image* bar = m_timerBar.Get())
        bar->fillAmount(m_countdown.IsRunning() ? (m_countdown.TimeLeft() - 1.0f) / (ContinueCountdown::Length - 1.0f) : 0.0f);
    if (tick.ended) DisableContinue();
}

bool WndGameOver::onBack() {
    // Back declines what is on offer; while the offer has no way out yet, it waits.
    if (Shown(m_noThanks) && Shown(m_continue)) onClickContinueCancel();
    else if (Shown(m_restart)) UIProc::Instance()->onClickRestart();
    else if (Shown(m_noThanks)) onClickContinueCancel();
    return true;
}

void WndGameOver::onConfirm() {
    if (Shown(m_continue)) UIProc::Instance()->onClickContinue();
    else if (Shown(m_restart)) UIProc::Instance()->onClickRestart();
}

void WndGameOver::RegisterType() {
    TypeRegistry::Instance()
        .Register<WndGameOver, Window>("WndGameOver")
        .Field("m_restart", &WndGameOver::m_restart)
        .Field("m_continue", &WndGameOver::m_continue)
        .Field("m_noThanks", &WndGameOver::m_noThanks)
        .Field("m_txtTimer", &WndGameOver::m_txtTimer)
        .Field("m_txtScores", &WndGameOver::m_txtScores)
        .Field("m_txtBest", &WndGameOver::m_txtBest)
        .Field("m_timerBar", &WndGameOver::m_timerBar)
        .Field("m_txtStage", &WndGameOver::m_txtStage)
        .Method("DisableContinue", &WndGameOver::DisableContinue)
        .Method("CancelContinueInt", &WndGameOver::CancelContinueInt)
        .Method("ShowNoThanks", &WndGameOver::ShowNoThanks)
        .Method("onClickContinueCancel", &WndGameOver::onClickContinueCancel);
}
