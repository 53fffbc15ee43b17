#include "services/ADs_Mediation.h"

#include "data/CoreConfig.h"
#include "data/TimerCall.h"
#include "platform/app/DebugLog.h"
#include "services/ADs.h"

namespace {

void Log(const std::string& line) { DebugLog::Write(line); }

// The placement in log lines: enough to tell which it is, not the id itself.
std::string Shown(const std::string& id) { return "****" + (id.size() > 4 ? id.substr(id.size() - 4) : std::string()); }

}  // namespace

void ADs_Mediation::Init(ADType adType, bool /*showBannerAuto: rewarded videos only, no banners*/) {
    if (_initialized) return;
    _adTypes = adType;
    _initialized = true;
    _rewardedAdUnitId = CoreConfig::RewardedAdUnitId();
    MediationSdk::OnSdkInitializedEvent.Add(&ADs_Mediation::OnSdkInitializedEvent);
    MediationSdk::SetSdkKey(CoreConfig::AdSdkKey());
    MediationSdk::InitializeSdk();
    MediationSdk::OnRewardedAdLoadedEvent.Add(&ADs_Mediation::OnRewardedAdLoaded);
    MediationSdk::OnRewardedAdLoadFailedEvent.Add(&ADs_Mediation::OnRewardedAdFailed);
    MediationSdk::OnRewardedAdDisplayedEvent.Add(&ADs_Mediation::OnRewardedAdDisplayedEvent);
    MediationSdk::OnRewardedAdFailedToDisplayEvent.Add(&ADs_Mediation::OnRewardedAdFailedToDisplay);
    MediationSdk::OnRewardedAdReceivedRewardEvent.Add(&ADs_Mediation::OnRewardedAdReceivedReward);
    MediationSdk::OnRewardedAdHiddenEvent.Add(&ADs_Mediation::RewardedVideoAdClosedEvent);
}

void ADs_Mediation::Cache(ADType adType) {
    if (adType == ADType::Rewarded) MediationSdk::LoadRewardedAd(_rewardedAdUnitId);
}

bool ADs_Mediation::HasRewardedVideo() { return MediationSdk::IsRewardedAdReady(_rewardedAdUnitId); }

bool ADs_Mediation::ShowRewardedVideo() {
    _rewardedFinished = false;
    if (!MediationSdk::IsRewardedAdReady(_rewardedAdUnitId)) return false;
    MediationSdk::ShowRewardedAd(_rewardedAdUnitId);
    return true;
}

void ADs_Mediation::OnSdkInitializedEvent(const MediationSdk::SdkConfiguration& config) {
    Log("INIT AD SDK COMPLETED >> " + config.ToString());
    MediationSdk::SetHasUserConsent(true);
    if (_adTypes == ADType::Rewarded || _adTypes == ADType::All) Cache(ADType::Rewarded);
}

void ADs_Mediation::OnRewardedAdLoaded(const std::string& id) { Log("REW Loaded " + Shown(id)); }

void ADs_Mediation::OnRewardedAdFailed(const std::string& id, int code) {
    Log("REW FAILED ! " + Shown(id) + " >err: " + std::to_string(code));
    _rewardedFailed = true;
    TimerCall::RunLater(&ADs_Mediation::CheckFailed, 2.0f);
}

void ADs_Mediation::OnRewardedAdDisplayedEvent(const std::string& id) {
    Log("REW SHOWN " + Shown(id));
    ADs::onRewardedShown();
}

void ADs_Mediation::OnRewardedAdReceivedReward(const std::string& id, const MediationSdk::Reward& reward) {
    Log("REW " + Shown(id) + " > " + reward.ToString());
    _rewardedFinished = true;
    ADs::onRewardedCompleted("mediation");
}

void ADs_Mediation::RewardedVideoAdClosedEvent(const std::string& id) {
    Log("REW Closed " + Shown(id));
    if (_rewardedFinished) {
        ADs::onRewardedClosed("mediation", 0);
        _rewardedFinished = false;
    }
    ADs::onRewardedHidden();
    Cache(ADType::Rewarded);
}

void ADs_Mediation::OnRewardedAdFailedToDisplay(const std::string& id, int code) {
    Log("FAILED TO DISPLAY " + Shown(id) + " >err: " + std::to_string(code));
    Cache(ADType::Rewarded);
}

void ADs_Mediation::CheckFailed() {
    Log("CHECK FAILED LOAD");
    if (_rewardedFailed) {
        _rewardedFailed = false;
        Cache(ADType::Rewarded);
    }
}

void ADs_Mediation::Reset() {
    _initialized = false;
    _adTypes = ADType::All;
    _rewardedFinished = false;
    _rewardedFailed = false;
    _rewardedAdUnitId.clear();
    MediationSdk::Reset();
}
