#include "platform/services/RewardedVideoPlayer.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/MediationSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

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
    if (!m_ended && m_elapsed >= m_seconds) {
        m_ended = true;
        MediationSdk::VideoEnded(m_adUnitId);
    }
}

void RewardedVideoPlayer::Show() {
    const bool done = m_elapsed >= m_seconds;
    if (Node* close = m_closeButton.Get()) close->SetActive(done || m_elapsed >= m_closeAfter);
    if (Node* note = m_rewardNote.Get()) note->SetActive(done);
    if (Node* panel = m_countdownPanel.Get()) panel->SetActive(!done);
    if (Image* bar = m_progress.Get()) bar->fillAmount(m_seconds > 0.0f ? static_cast<float>(m_elapsed / m_seconds) : 1.0f);
    if (TextLabel* label = m_countdown.Get()) {
        const int left = static_cast<int>(std::ceil(m_seconds - m_elapsed));
        if (left != m_shownSeconds) {  // a new text only once a second
            m_shownSeconds = left;
            label->text(m_countdownPrefix + std::to_string(left));
        }
    }
}

void RewardedVideoPlayer::onClickClose() {
    if (!m_playing) return;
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
        .Method("onClickClose", &RewardedVideoPlayer::onClickClose);
}
