/*
 * Drives rewarded videos by the mediation SDK's events. Init subscribes the handlers and starts
 * the SDK, whose ready event makes the first load. A show leads to the displayed, reward and
 * hidden events, which are passed on to the ADs facade, and the hidden event loads the next video.
 * The state they share is in one engine service, so the handlers can be plain static functions.
 */
#include "services/ADs_Mediation.h"

#include "data/CoreConfig.h"
#include "data/TimerCall.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "services/ADs.h"

namespace {

// The adapter's state as long as the application runs (it goes with the engine).
struct Adapter {
    bool initialized = false;  // _initialized
    ADType adTypes = ADType::All;
    // Set by the reward event and read when the video closes: it tells a watched video from one
    // closed early.
    bool rewardedFinished = false;
    // Set by a failed load and taken back by CheckFailed, which loads again only if it finds it
    // set.
    bool rewardedFailed = false;
    std::string rewardedAdUnitId;
};
Adapter& A() { return Engine::Service<Adapter>(); }

void Log(const std::string& line) { DebugLog::Write(line); }

// The placement in log lines: enough to tell which it is, not the id itself.
std::string Shown(const std::string& id) { return "****" + (id.size() > 4 ? id.substr(id.size() - 4) : std::string()); }

}  // namespace

void ADs_Mediation::Init(ADType adType, bool /*showBannerAuto: rewarded videos only, no banners*/) {
    // A second call would subscribe each handler again and double every report.
    if (A().initialized) return;
    A().adTypes = adType;
    A().initialized = true;
    A().rewardedAdUnitId = CoreConfig::RewardedAdUnitId();
    // Subscribed before InitializeSdk so that the ready event, which starts the first load, cannot
    // be missed.
    MediationSdk::OnSdkInitializedEvent().Add(&ADs_Mediation::OnSdkInitializedEvent);
    MediationSdk::SetSdkKey(CoreConfig::AdSdkKey());
    MediationSdk::InitializeSdk();
    MediationSdk::OnRewardedAdLoadedEvent().Add(&ADs_Mediation::OnRewardedAdLoaded);
    MediationSdk::OnRewardedAdLoadFailedEvent().Add(&ADs_Mediation::OnRewardedAdFailed);
    MediationSdk::OnRewardedAdDisplayedEvent().Add(&ADs_Mediation::OnRewardedAdDisplayedEvent);
    MediationSdk::OnRewardedAdFailedToDisplayEvent().Add(&ADs_Mediation::OnRewardedAdFailedToDisplay);
    MediationSdk::OnRewardedAdReceivedRewardEvent().Add(&ADs_Mediation::OnRewardedAdReceivedReward);
    MediationSdk::OnRewardedAdHiddenEvent().Add(&ADs_Mediation::RewardedVideoAdClosedEvent);
}

void ADs_Mediation::Cache(ADType adType) {
    // Only Rewarded itself loads anything; All does nothing here, which is why the callers pass
    // Rewarded.
    if (adType == ADType::Rewarded) MediationSdk::LoadRewardedAd(A().rewardedAdUnitId);
}

bool ADs_Mediation::HasRewardedVideo() { return MediationSdk::IsRewardedAdReady(A().rewardedAdUnitId); }

bool ADs_Mediation::ShowRewardedVideo() {
    // Cleared before each showing, so a reward left from an earlier video cannot count for this
    // one.
    A().rewardedFinished = false;
    if (!MediationSdk::IsRewardedAdReady(A().rewardedAdUnitId)) return false;
    MediationSdk::ShowRewardedAd(A().rewardedAdUnitId);
    return true;
}

void ADs_Mediation::OnSdkInitializedEvent(const MediationSdk::SdkConfiguration& config) {
    Log("INIT AD SDK COMPLETED >> " + config.ToString());
    MediationSdk::SetHasUserConsent(true);
    if (A().adTypes == ADType::Rewarded || A().adTypes == ADType::All) Cache(ADType::Rewarded);
}

void ADs_Mediation::OnRewardedAdLoaded(const std::string& id) { Log("REW Loaded " + Shown(id)); }

void ADs_Mediation::OnRewardedAdFailed(const std::string& id, int code) {
    Log("REW FAILED ! " + Shown(id) + " >err: " + std::to_string(code));
    A().rewardedFailed = true;
    // The retry waits 2 seconds; loading straight from the failure would hammer the SDK while
    // there is no network or no ad.
    TimerCall::RunLater(&ADs_Mediation::CheckFailed, 2.0f);
}

void ADs_Mediation::OnRewardedAdDisplayedEvent(const std::string& id) {
    Log("REW SHOWN " + Shown(id));
    ADs::onRewardedShown();
}

void ADs_Mediation::OnRewardedAdReceivedReward(const std::string& id, const MediationSdk::Reward& reward) {
    Log("REW " + Shown(id) + " > " + reward.ToString());
    A().rewardedFinished = true;
    ADs::onRewardedCompleted("mediation");
}

void ADs_Mediation::RewardedVideoAdClosedEvent(const std::string& id) {
    Log("REW Closed " + Shown(id));
    // The reward event came earlier, while the video was still up; the game's callback is held
    // back until now. Closed early, the video skips this block, but the hidden notice and the next
    // load still follow.
    if (A().rewardedFinished) {
        ADs::onRewardedClosed("mediation", 0);
        A().rewardedFinished = false;
    }
    ADs::onRewardedHidden();
    Cache(ADType::Rewarded);
}

void ADs_Mediation::OnRewardedAdFailedToDisplay(const std::string& id, int code) {
    Log("FAILED TO DISPLAY " + Shown(id) + " >err: " + std::to_string(code));
    // The video never came on screen, so neither the shown nor the hidden listeners are told here;
    // only a new load is asked for.
    Cache(ADType::Rewarded);
}

void ADs_Mediation::CheckFailed() {
    Log("CHECK FAILED LOAD");
    if (A().rewardedFailed) {
        // Cleared before the load, so that a failure reported during the call is not wiped. If two
        // checks are waiting, the first clears it and the second loads nothing.
        A().rewardedFailed = false;
        Cache(ADType::Rewarded);
    }
}
