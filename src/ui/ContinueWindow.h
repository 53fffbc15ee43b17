#pragma once
#include "game/ContinueCountdown.h"
#include "platform/core/Ref.h"
#include "ui/Window.h"

class Image;
class Node;
class TextLabel;

// An end-of-run window with a timed continue offer (the game-over and the
// ring-counter window): a continue by rewarded video for 6.5 s, its seconds
// on a label (6 … 1) and a shrinking bar, and a no thanks that shows 1.4 s
// after the offer begins. When the time runs out the window cancels the
// offer its own way (CancelContinueInt).
class ContinueWindow : public Window {
public:
    Ref<Node> m_continue;
    Ref<Node> m_noThanks;
    Ref<TextLabel> m_txtTimer;
    Ref<Image> m_timerBar;  // optional: the offer's time left, as a shrinking bar

    // The offer is over (a video started, or the player declined it).
    virtual void DisableContinue() = 0;
    // The offer's time ran out.
    virtual void CancelContinueInt() = 0;
    virtual void ShowNoThanks();
    float TimeShow() const { return m_countdown.TimeLeft(); }

    void OnUpdate() override;
    static void RegisterType();

protected:
    // The countdown starts and no thanks is due in 1.4 s.
    void StartOffer();
    void StopCountdown() { m_countdown.Stop(); }

private:
    ContinueCountdown m_countdown;  // m_timeShow
};
