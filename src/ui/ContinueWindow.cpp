/*
 * Runs the timed offer to continue. StartOffer starts the countdown, and OnUpdate feeds it the
 * frame time, copies it to the label and bar, and cancels the offer when it ends.
 */
#include "ui/ContinueWindow.h"

#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

void ContinueWindow::StartOffer() {
    // Called by name, so the string must match the one given in RegisterType.
    Invoke("ShowNoThanks", 1.4f);
    m_countdown.Start();
}

void ContinueWindow::ShowNoThanks() { ShowPart(m_noThanks, true); }

void ContinueWindow::OnUpdate() {
    const ContinueCountdown::Tick tick = m_countdown.Update(Engine::Get().GetClock().DeltaTime());
    // A negative label means there is no number to write, and the text stays.
    if (tick.label >= 0)
        if (TextLabel* timer = m_txtTimer.Get()) timer->text(std::to_string(tick.label));
    // One second is taken off both parts, so the bar is full at Length and empty with one second
    // left.
    if (Image* bar = m_timerBar.Get())
        bar->fillAmount(m_countdown.IsRunning() ? (m_countdown.TimeLeft() - 1.0f) / (ContinueCountdown::Length - 1.0f) : 0.0f);
    if (tick.ended) CancelContinueInt();
}

void ContinueWindow::RegisterType() {
    TypeRegistry::Instance()
        .Register<ContinueWindow, Window>("ContinueWindow")
        .Field("m_continue", &ContinueWindow::m_continue)
        .Field("m_noThanks", &ContinueWindow::m_noThanks)
        .Field("m_txtTimer", &ContinueWindow::m_txtTimer)
        .Field("m_timerBar", &ContinueWindow::m_timerBar)
        .Method("ShowNoThanks", &ContinueWindow::ShowNoThanks)
        .Method("DisableContinue", &ContinueWindow::DisableContinue)
        .Method("CancelContinueInt", &ContinueWindow::CancelContinueInt);
}
