/*
 * Runs the clip as a timer: no video is decoded here, only the prefab's nodes are updated from the
 * real time elapsed since Play. Play resets the state, OnUpdate measures the time and redraws
 * through Show, and the close button's click ends the run. MediationSdk hears of the end and of
 * the close separately, in that order when the clip runs out.
 */
#include "platform/services/RewardedVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/MediationSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

// Can be called again for another clip, since it resets all the run state. The -1 forces the
// countdown text to be written, and Show runs at once so that nothing from an earlier clip stays
// visible.
void RewardedVideoPlayer::Play(const std::string& adUnitId, float seconds, float closeAfter) {
    m_adUnitId = adUnitId;
    m_seconds = seconds;
    m_closeAfter = closeAfter;
    m_started = Engine::Get().GetClock().RealTimePrecise();
    m_elapsed = 0.0;
    m_playing = true;
    m_ended = false;
    m_shownSeconds = -1;
    Show();
}

void RewardedVideoPlayer::OnUpdate() {
    if (!m_playing) return;
    m_elapsed = Engine::Get().GetClock().RealTimePrecise() - m_started;
    Show();
    // m_ended lets VideoEnded go out once per Play, while updates go on until the player closes
    // the clip.
    if (!m_ended && m_elapsed >= m_seconds) {
        m_ended = true;
        MediationSdk::VideoEnded(m_adUnitId);
    }
}

// A portrait screen is narrower than the clip's title: the picture shrinks
// to fit its width; the countdown, bar and close button keep their size.
void RewardedVideoPlayer::FitClip() {
    Node* clip = m_clip.Get();
    const UiRect* rect = GetNode()->GetComponent<UiRect>();
    const Canvas* canvas = rect ? rect->FindCanvas() : nullptr;
    if (!clip || !canvas || m_clipWidth <= 0.0f) return;
    // A canvas 750 units wide with a 1000-unit clip gives 0.75; a wider canvas stops at 1, so the
    // clip is never enlarged.
    const float k = std::min(1.0f, canvas->Size(Screen::Size()).x / m_clipWidth);
    if (clip->LocalScale() != glm::vec3(k)) clip->SetLocalScale(glm::vec3(k));
}

void RewardedVideoPlayer::Show() {
    FitClip();
    const bool done = m_elapsed >= m_seconds;
    // `done` also opens the button when closeAfter is longer than the clip.
    if (Node* close = m_closeButton.Get()) close->SetActive(done || m_elapsed >= m_closeAfter);
    if (Node* note = m_rewardNote.Get()) note->SetActive(done);
    if (Node* panel = m_countdownPanel.Get()) panel->SetActive(!done);
    // A clip of zero length shows a full bar instead of dividing by zero.
    if (Image* bar = m_progress.Get()) bar->fillAmount(m_seconds > 0.0f ? static_cast<float>(m_elapsed / m_seconds) : 1.0f);
    if (TextLabel* label = m_countdown.Get()) {
        // Rounds up, so an 8-second clip reads 8 at 0.1 s, 1 at 7.0 s and 0 only at its end.
        const int left = static_cast<int>(std::ceil(m_seconds - m_elapsed));
        if (left != m_shownSeconds) {  // a new text only once a second
            m_shownSeconds = left;
            label->text(m_countdownPrefix + std::to_string(left));
        }
    }
}

void RewardedVideoPlayer::onClickClose() {
    if (!m_playing) return;
    // Stops OnUpdate as well, so a clip closed early never reports VideoEnded, and a second click
    // does nothing.
    m_playing = false;
    MediationSdk::VideoClosed(m_adUnitId);
}

void RewardedVideoPlayer::RegisterType() {
    TypeRegistry::Instance()
        .Register<RewardedVideoPlayer>("RewardedVideoPlayer")
        .Field("m_countdownPanel", &RewardedVideoPlayer::m_countdownPanel)
        .Field("m_countdown", &RewardedVideoPlayer::m_countdown)
        .Field("m_countdownPrefix", &RewardedVideoPlayer::m_countdownPrefix)
        .Field("m_progress", &RewardedVideoPlayer::m_progress)
        .Field("m_closeButton", &RewardedVideoPlayer::m_closeButton)
        .Field("m_rewardNote", &RewardedVideoPlayer::m_rewardNote)
        .Field("m_clip", &RewardedVideoPlayer::m_clip)
        .Field("m_clipWidth", &RewardedVideoPlayer::m_clipWidth)
        .Method("onClickClose", &RewardedVideoPlayer::onClickClose);
}
