#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Image;
class Node;
class TextLabel;

// Plays a rewarded video on screen: on the root of the video's prefab, it
// runs the countdown in real time, fills the progress bar, shows the close
// button after a few seconds and the reward note at the end, and tells the
// SDK when the clip has played to its end and when the player closes it.
class RewardedVideoPlayer : public Component {
public:
    Ref<Node> m_countdownPanel;   // shown while the clip plays
    Ref<TextLabel> m_countdown;   // "<prefix><seconds left>"
    std::string m_countdownPrefix = "Reward in ";
    Ref<Image> m_progress;        // filled as the clip plays
    Ref<Node> m_closeButton;      // hidden until the close time
    Ref<Node> m_rewardNote;       // shown once the reward is earned
    Ref<Node> m_clip;             // the clip's picture, shrunk to fit a narrow screen
    float m_clipWidth = 1000.0f;  // canvas units the clip's widest line needs

    // Starts the clip for the ad unit: `seconds` long, closable after `closeAfter`.
    void Play(const std::string& adUnitId, float seconds, float closeAfter);
    void onClickClose();

    float Elapsed() const { return static_cast<float>(m_elapsed); }
    bool Ended() const { return m_ended; }

    void OnUpdate() override;
    static void RegisterType();

private:
    void Show();
    void FitClip();
    std::string m_adUnitId;
    double m_started = 0.0;
    double m_elapsed = 0.0;
    float m_seconds = 0.0f;
    float m_closeAfter = 0.0f;
    bool m_playing = false;
    bool m_ended = false;
    int m_shownSeconds = -1;
};
