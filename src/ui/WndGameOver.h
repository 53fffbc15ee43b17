#pragma once
#include "platform/core/Ref.h"
#include "ui/ContinueWindow.h"

class Node;
class TextLabel;

// The window after a crash: the run's score counted up, the best score, and
// from the second stage of a level on a continue by rewarded video for 6.5 s
// (shown 6 … 1) before it falls back to restart, which says the stage it
// plays again. From the second stage on, "back to stage 1" shows after 1.4 s.
class WndGameOver : public ContinueWindow {
public:
    Ref<Node> m_restart;
    Ref<TextLabel> m_txtScores;  // counts up on its own effect processor
    Ref<TextLabel> m_txtBest;
    Ref<TextLabel> m_txtStage;  // optional: "STAGE 2 / 3", where the crash happened

    void Show(bool canContinue, int scores);
    void DisableContinue() override;
    // Not on a level's first stage, where going back to it is what restart does.
    void ShowNoThanks() override;
    void CancelContinueInt() override { DisableContinue(); }
    void onClickContinueCancel();

    bool onBack() override;
    void onConfirm() override;
    static void RegisterType();

private:
    bool m_onFirstStage = false;
};
