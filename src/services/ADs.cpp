/*
 * Stands between the game, which asks for a rewarded video and waits for its callback, and the
 * adapter, which reports what the SDK did. The callback and the listeners live in one engine
 * service. A show stores the callback, and the adapter's closing report runs it, unless rewards
 * are immediate and it runs inside the call.
 */
#include "services/ADs.h"

#include "data/Stats.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/services/MediationSdk.h"
#include "services/ADs_Mediation.h"
#include "services/Analytics.h"

namespace {

struct Facade {
    ADs::RewardCallback rewardedCompleted;  // _RewardedCompleted
    std::vector<ADs::AdListener> shown;      // _AdShown
    std::vector<ADs::AdListener> hidden;     // _AdHidden
};
Facade& F() { return Engine::Service<Facade>(); }

// A development build gives every reward at once, as a build without an ad SDK does.
bool ImmediateReward() {
    // Exists comes first so that Get is not called without an engine.
    const bool dev = Engine::Exists() && Engine::Get().GetClock().IsDevelopmentBuild();
    return dev || !MediationSdk::IsPresent();
}

}  // namespace

void ADs::Init(ADType adType, bool showBannerAuto) { ADs_Mediation::Init(adType, showBannerAuto); }

bool ADs::HasRewardedVideo() { return ImmediateReward() || ADs_Mediation::HasRewardedVideo(); }

bool ADs::ShowRewardedVideo(RewardCallback rewEvent) {
    // Tested before the callback is stored, so a refused call leaves the earlier one in place.
    if (!HasRewardedVideo()) return false;
    RewardCallback& completed = F().rewardedCompleted;
    completed = std::move(rewEvent);
    if (ImmediateReward()) {
        // The same value the adapter passes when a watched video closes.
        if (completed) completed(0);
        return true;
    }
    return ADs_Mediation::ShowRewardedVideo();
}

// Only logs and counts the impression; the reward itself waits for onRewardedClosed.
void ADs::onRewardedCompleted(const std::string& /*adSource*/) {
    DebugLog::Write("onRewardedCompleted");
    const int n = Stats::Instance().ParamIncInt("ad_impr_rewarded", 1);
    Analytics::SendEvent("AdImpression", "ad_type", "rewarded", "counter", n);
}

void ADs::onRewardedClosed(const std::string& /*adSource*/, int value) {
    DebugLog::Write("onRewardedClosed");
    if (const RewardCallback& completed = F().rewardedCompleted) completed(value);
}

void ADs::onRewardedShown() {
    const auto listeners = F().shown;  // a listener may add another
    for (const auto& l : listeners) l(true);
}

void ADs::onRewardedHidden() {
    // Copied because a listener that adds another would change the vector during the loop; the new
    // one hears the next notice.
    const auto listeners = F().hidden;
    for (const auto& l : listeners) l(true);
}

void ADs::AddShownListener(AdListener l) { F().shown.push_back(std::move(l)); }

void ADs::AddHiddenListener(AdListener l) { F().hidden.push_back(std::move(l)); }
