#pragma once
#include "platform/core/Ref.h"
#include "ui/ContinueWindow.h"

class Node;
class TextLabel;

// The window after a crash: the run's score counted up, the best score, and
// from the second stage of a level on a continue by rewarded video for 6.5 s
// (shown 6 … 1) before it falls back to restart. No thanks shows after 1.4 s.
class WndGameOver : public ContinueWindow {
public:
    Ref<Node> m_restart;
    Ref<TextLabel> m_txtScores;  // counts up on its own effect processor
    Ref<TextLabel> m_txtBest;
    Ref<TextLabel> m_txtStage;  // optional: "STAGE 2 / 3", where the crash happened

    void Show(bool canContinue, int scores);
    void DisableContinue() override;
    void CancelContinueInt() override { DisableContinue(); }
    void onClickContinueCancel();

    bool onBack() override;
    void onConfirm() override;
    static void RegisterType();
};
