#pragma once
#include "platform/core/Ref.h"
#include "ui/ContinueWindow.h"

class Node;
class TextLabel;

// The window after a stage that is not the level's last: the rings passed
// count up over `duration`; then enough rings give the next stage, too few a
// continue by rewarded video for 6.5 s with a no thanks (after 1.4 s) that
// retries the stage.
class wndRingCounter : public ContinueWindow {
public:
    Ref<Node> m_NextPanel;
    Ref<Node> m_ContinuePanel;
    Ref<TextLabel> m_ringScoreText;
    Ref<TextLabel> m_ringAmountText;
    Ref<TextLabel> m_txtTitle;  // optional: the banner, which says whether the stage was cleared
    int m_ringScore = 0;
    int m_ringAmout = 0;

    void Show(int ringScore, int ringAmount, float duration);
    void UpdateUI(int ringScore, int ringAmount);
    void EnableCounting(int ringScore, float duration);
    void EndCounting();
    void EnaleSubPanel(bool canCounite);
    void PanelNext(bool show);
    void PanelContinue(bool show);
    void DisableContinue() override;
    void CancelContinueInt() override;

    bool onBack() override;
    void onConfirm() override;
    static void RegisterType();
};
