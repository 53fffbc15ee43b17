#include "services/ADs.h"

#include "platform/app/Engine.h"

namespace {

// A development build gives every reward at once, as a build without an ad SDK does.
bool ImmediateReward() { return Engine::Exists() && Engine::Get().GetClock().IsDevelopmentBuild(); }

}  // namespace

void ADs::Init(ADType /*adType*/, bool /*showBannerAuto*/) {}

bool ADs::HasRewardedVideo() {
    // No mediation SDK is attached yet: only the development build has videos.
    return ImmediateReward();
}

bool ADs::ShowRewardedVideo(RewardCallback rewEvent) {
    if (!HasRewardedVideo()) return false;
    _RewardedCompleted = std::move(rewEvent);
    if (ImmediateReward()) {
        _RewardedCompleted(0);
        return true;
    }
    return false;
}

void ADs::onRewardedShown() {
    const auto listeners = _AdShown;  // a listener may add another
    for (const auto& l : listeners) l(true);
}

void ADs::onRewardedHidden() {
    const auto listeners = _AdHidden;
    for (const auto& l : listeners) l(true);
}

void ADs::ClearListeners() {
    _AdShown.clear();
    _AdHidden.clear();
}
