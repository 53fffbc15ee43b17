#pragma once
#include <string>

#include <glm/glm.hpp>

#include "game/RunHud.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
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
    // A ring taken pops "+1" (and it rises); from m_streakFrom rings in a
    // row the run shows, "{n}" in m_streakText standing for its length.
    Ref<TextLabel> m_plusOne;
    Ref<TextLabel> m_streak;
    std::string m_streakText = "{n} IN A ROW";
    int m_streakFrom = 2;
    // A ring flown past pops this in place of "+1", in this colour.
    std::string m_missText = "MISSED";
    Color m_missColor{1.0f, 0.25f, 0.3f, 1.0f};

    // RunHud.
    void UpdateUI(int scores, int gems, int rings) override;
    void SwithIcon() override;
    void ProgressReset(int count, int completed) override;
    void Rings(int scores) override;
    void Gems(int scores) override;
    void RingStreak(int streak) override;
    void RingMissed() override;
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
    void PopUp(const std::string& text, const Color& color);
    glm::vec3 m_plusOneHome{0.0f};  // where "+1" pops up from
    std::string m_plusOneText;
    Color m_plusOneColor{1.0f};
};
