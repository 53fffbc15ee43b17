/*
 * Counts the passed rings up on a label, then offers the way on. Show resets what an earlier
 * opening left and starts the count; a delayed EndCounting asks RingCounter whether there were
 * enough rings and opens the next panel or the continue offer. The offer's countdown belongs to
 * ContinueWindow, which this class drives through StartOffer and StopCountdown.
 */
#include "ui/wndRingCounter.h"

#include <memory>
#include <vector>

#include "effects/EffectProc.h"
#include "effects/FxScore.h"
#include "game/RingCounter.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIProc.h"

void wndRingCounter::Show(int ringScore, int ringAmount, float duration) {
    Window::Show(true);
    // Must come before EnableCounting, which schedules EndCounting anew; a call left from an
    // earlier opening could end this count too soon.
    CancelInvoke();  // calls still due from an earlier opening
    StopCountdown();
    m_ringScore = ringScore;
    m_ringAmout = ringAmount;
    // The score starts at 0 for the count, while the amount needed stands from the start.
    UpdateUI(0, ringAmount);
    // Too few rings: the banner does not call the stage cleared over "not enough rings".
    if (TextLabel* t = m_txtTitle.Get()) t->text(RingCounter::CanContinue() ? "STAGE CLEAR!" : "SO CLOSE!");
    EnableCounting(ringScore, duration);
    ShowPart(m_NextPanel, false);
    ShowPart(m_ContinuePanel, false);
    ShowPart(m_noThanks, false);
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
        // Gathered into a list first, then destroyed, so that no earlier count goes on beside the
        // new one on the same label.
        std::vector<EffectProc*> old;
        n->GetComponents(old);
        for (EffectProc* p : old) n->GetScene()->Destroy(p);
        n->AddComponent<EffectProc>()->AddEffect(std::make_unique<FxScore>(0, ringScore, duration));
    }
    // Scheduled even without a label, so the window still reaches one of its panels.
    Invoke("EndCounting", duration);
}

// True means enough rings and leads to the next panel; false leads to the paid continue.
void wndRingCounter::EndCounting() { EnaleSubPanel(RingCounter::CanContinue()); }

void wndRingCounter::EnaleSubPanel(bool canCounite) {
    if (canCounite) PanelNext(true);
    else PanelContinue(true);
}

void wndRingCounter::PanelNext(bool show) {
    StopCountdown();
    ShowPart(m_NextPanel, show);
    ShowPart(m_noThanks, false);
}

void wndRingCounter::PanelContinue(bool show) {
    // The panel and the continue button are switched separately because CancelContinueInt hides
    // the button alone.
    ShowPart(m_ContinuePanel, show);
    ShowPart(m_continue, show);
    StartOffer();
}

void wndRingCounter::DisableContinue() {
    StopCountdown();
    // Both panels close, which leaves no thanks as the way on.
    ShowNoThanks();
    ShowPart(m_NextPanel, false);
    ShowPart(m_ContinuePanel, false);
}

void wndRingCounter::CancelContinueInt() {
    ShowPart(m_continue, false);
    ShowNoThanks();
}

bool wndRingCounter::onBack() {
    // Back takes the way on that needs no video; while the rings count, it waits.
    if (PartShown(m_NextPanel)) UIProc::Instance()->onClickNextSubLevel();
    else if (PartShown(m_noThanks)) UIProc::Instance()->onClickResetSubLevel();
    return true;
}

void wndRingCounter::onConfirm() {
    // Unlike Back, confirm takes the continue offer while its button shows; during the count it
    // does nothing.
    if (PartShown(m_NextPanel)) UIProc::Instance()->onClickNextSubLevel();
    else if (PartShown(m_continue)) UIProc::Instance()->onClickCountieSubLevel();
}

void wndRingCounter::RegisterType() {
    TypeRegistry::Instance()
        .Register<wndRingCounter, ContinueWindow>("wndRingCounter")
        .Field("m_NextPanel", &wndRingCounter::m_NextPanel)
        .Field("m_ContinuePanel", &wndRingCounter::m_ContinuePanel)
        .Field("m_ringScoreText", &wndRingCounter::m_ringScoreText)
        .Field("m_ringAmountText", &wndRingCounter::m_ringAmountText)
        .Field("m_txtTitle", &wndRingCounter::m_txtTitle)
        .Method("EndCounting", &wndRingCounter::EndCounting);
}
