#pragma once
#include "game/ContinueCountdown.h"
#include "platform/core/Ref.h"
#include "ui/Window.h"

class Image;
class Node;
class TextLabel;

// The window after a crash: the run's score counted up, the best score, and
// from the second stage of a level on a continue by rewarded video for 6.5 s
// (shown 6 … 1) before it falls back to restart. No thanks shows after 1.4 s.
class WndGameOver : public Window {
public:
    Ref<Node> m_restart;
    Ref<Node> m_continue;
    Ref<Node> m_noThanks;
    Ref<TextLabel> m_txtTimer;
    Ref<TextLabel> m_txtScores;  // counts up on its own effect processor
    Ref<TextLabel> m_txtBest;
    Ref<Image> m_timerBar;      // optional: the offer's time left, as a shrinking bar
    Ref<TextLabel> m_txtStage;  // optional: "STAGE 2 / 3", where the crash happened

    void Show(bool canContinue, int scores);
    void DisableContinue();
    void CancelContinueInt() { DisableContinue(); }
    void ShowNoThanks();
    void onClickContinueCancel();
    float TimeShow() const { return m_countdown.TimeLeft(); }

    bool onBack() override;
    void onConfirm() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    ContinueCountdown m_countdown;  // m_timeShow
};
