#pragma once
#include "game/ContinueCountdown.h"
#include "platform/core/Ref.h"
#include "ui/Window.h"

class Image;
class Node;
class TextLabel;

// The window after a stage that is not the level's last: the rings passed
// count up over `duration`; then enough rings give the next stage, too few a
// continue by rewarded video for 6.5 s with a no thanks (after 1.4 s) that
// retries the stage.
class wndRingCounter : public Window {
public:
    Ref<Node> m_NextPanel;
    Ref<Node> m_ContinuePanel;
    Ref<Node> m_noThanks;
    Ref<Node> m_continue;
    Ref<TextLabel> m_ringScoreText;
    Ref<TextLabel> m_ringAmountText;
    Ref<TextLabel> m_txtTimer;
    Ref<Image> m_timerBar;  // optional: the offer's time left, as a shrinking bar
    int m_ringScore = 0;
    int m_ringAmout = 0;

    void Show(int ringScore, int ringAmount, float duration);
    void UpdateUI(int ringScore, int ringAmount);
    void EnableCounting(int ringScore, float duration);
    void EndCounting();
    void EnaleSubPanel(bool canCounite);
    void PanelNext(bool show);
    void PanelContinue(bool show);
    void DisableContinue();
    void CancelContinueInt();
    void ShowNoThanks();
    float TimeShow() const { return m_countdown.TimeLeft(); }

    bool onBack() override;
    void onConfirm() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    ContinueCountdown m_countdown;  // m_timeShow
};
