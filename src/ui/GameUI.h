#pragma once

#include "game/RunHud.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Node;
class ProgressBar;
class TextLabel;

// The in-game HUD: the run's score, the crystals on a level's last stage or
// the rings of any other, the current and next level numbers around the
// stage bar, and a row of checkpoint icons. A passive view: the game, the
// hero and the level manager push values into it.
class GameUI : public Component, public RunHud {
public:
    Ref<TextLabel> m_txtScore;
    Ref<Node> m_gemIcon;  // also where collected crystals fly to
    Ref<TextLabel> m_gemCount;
    Ref<Node> m_RingIcon;
    Ref<TextLabel> m_RingCount;
    Ref<Node> m_RingComlete;  // the enough-rings mark, shown instead of the count
    Ref<TextLabel> m_txtCurrentLevel;
    Ref<TextLabel> m_txtNextLevel;
    Ref<ProgressBar> m_progressBar;

    // RunHud.
    void UpdateUI(int scores, int gems, int rings) override;
    void SwithIcon() override;
    void ProgressReset(int count, int completed) override;
    void Rings(int scores) override;
    void Gems(int scores) override;
    Node* HudObject() override { return GetNode(); }
    Node* GemIcon() override { return m_gemIcon.Get(); }
    Node* GemCount() override;

    void Score(int scores);
    void DisableIcons();
    // Stops a count running on the crystal label.
    void StopCount();

    void OnStart() override;
    static void RegisterType();

private:
    void RingMark();
    void RingText(int rings);
    static void Pulse(Node* icon);
};
