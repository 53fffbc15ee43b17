#include "ui/wndRingCounter.h"

#include <memory>
#include <vector>

#include "effects/EffectProc.h"
#include "effects/FxScore.h"
#include "game/RingCounter.h"
#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIProc.h"

namespace {
void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}
bool Shown(const Ref<Node>& node) { return node && node->ActiveInHierarchy(); }
}  // namespace

void wndRingCounter::Show(int ringScore, int ringAmount, float duration) {
    Window::Show(true);
    CancelInvoke();  // calls still due from an earlier opening
    m_countdown.Stop();
    m_ringScore = ringScore;
    m_ringAmout = ringAmount;
    UpdateUI(0, ringAmount);
    EnableCounting(ringScore, duration);
    SetActive(m_NextPanel, false);
    SetActive(m_ContinuePanel, false);
    SetActive(m_noThanks, false);
}

void wndRingCounter::UpdateUI(int ringScore, int ringAmount) {
    if (TextLabel* t = m_ringScoreText.Get()) t->text(std::to_string(ringScore));
    if (TextLabel* t = m_ringAmountText.Get()) t->text(std::to_string(ringAmount));
}

void wndRingCounter::EnableCounting(int ringScore, float duration) {
    TextLabel* label = m_ringScoreText.Get();
    if (label) {
        // A fresh processor for each count; the one of an earlier opening goes.
        Node* n = label->GetNode();
        std::vector<EffectProc*> old;
        n->GetComponents(old);
        for (EffectProc* p : old) n->GetScene()->Destroy(p);
        n->AddComponent<EffectProc>()->AddEffect(std::make_unique<FxScore>(0, ringScore, duration));
    }
    Invoke("EndCounting", duration);
}

void wndRingCounter::EndCounting() { EnaleSubPanel(RingCounter::CanContinue()); }

void wndRingCounter::EnaleSubPanel(bool canCounite) {
    if (canCounite) PanelNext(true);
    else PanelContinue(true);
}

void wndRingCounter::PanelNext(bool show) {
    m_countdown.Stop();
    SetActive(m_NextPanel, show);
    SetActive(m_noThanks, false);
}

void wndRingCounter::PanelContinue(bool show) {
    SetActive(m_ContinuePanel, show);
    SetActive(m_continue, show);
    m_countdown.Start();
    Invoke("ShowNoThanks", 1.4f);
}

void wndRingCounter::DisableContinue() {
    m_countdown.Stop();
    ShowNoThanks();
    SetActive(m_NextPanel, false);
    SetActive(m_ContinuePanel, false);
}

void wndRingCounter::CancelContinueInt() {
    SetActive(m_continue, false);
    ShowNoThanks();
}

void wndRingCounter::ShowNoThanks() { SetActive(m_noThanks, true); }

void wndRingCounter::OnUpdate() {
    const ContinueCountdown::Tick tick = m_countdown.Update(Engine::Get().GetClock().DeltaTime());
    if (tick.label >= 0)
        if (TextLabel* timer = m_txtTimer.Get()) timer->text(std::to_string(tick.label));
    if (Image* bar = m_timerBar.Get())
        bar->fillAmount(m_countdown.IsRunning() ? (m_countdown.TimeLeft() - 1.0f) / (ContinueCountdown::Length - 1.0f) : 0.0f);
    if (tick.ended) CancelContinueInt();
}

bool wndRingCounter::onBack() {
    // Back takes the way on that needs no video; while the rings count, it waits.
    if (Shown(m_NextPanel)) UIProc::Instance()->onClickNextSubLevel();
    else if (Shown(m_noThanks)) UIProc::Instance()->onClickResetSubLevel();
    return true;
}

void wndRingCounter::onConfirm() {
    if (Shown(m_NextPanel)) UIProc::Instance()->onClickNextSubLevel();
    else if (Shown(m_continue)) UIProc::Instance()->onClickCountieSubLevel();
}

void wndRingCounter::RegisterType() {
    TypeRegistry::Instance()
        .Register<wndRingCounter, Window>("wndRingCounter")
        .Field("m_NextPanel", &wndRingCounter::m_NextPanel)
        .Field("m_ContinuePanel", &wndRingCounter::m_ContinuePanel)
        .Field("m_noThanks", &wndRingCounter::m_noThanks)
        .Field("m_continue", &wndRingCounter::m_continue)
        .Field("m_ringScoreText", &wndRingCounter::m_ringScoreText)
        .Field("m_ringAmountText", &wndRingCounter::m_ringAmountText)
        .Field("m_txtTimer", &wndRingCounter::m_txtTimer)
        .Field("m_timerBar", &wndRingCounter::m_timerBar)
        .Method("EndCounting", &wndRingCounter::EndCounting)
        .Method("ShowNoThanks", &wndRingCounter::ShowNoThanks)
        .Method("DisableContinue", &wndRingCounter::DisableContinue)
        .Method("CancelContinueInt", &wndRingCounter::CancelContinueInt);
}
