#pragma once
#include <string>

#include "platform/services/MediationSdk.h"
#include "services/ADType.h"

// The adapter between the ads facade and the mediation SDK. After the first
// Init it keeps one rewarded video loaded: it loads when the SDK is up and
// again after each showing; a failed load is tried again 2 seconds later,
// as long as loads fail; a failed display loads again at once.
// The SDK key and the ad-unit id come from CoreConfig; the key is never
// logged and the id only by its last four digits.
class ADs_Mediation {
public:
    static void Init(ADType adType, bool showBannerAuto);
    static void Cache(ADType adType);
    static bool HasRewardedVideo();
    // False when no video is ready; else the SDK is asked to show it.
    static bool ShowRewardedVideo();

private:
    static void OnSdkInitializedEvent(const MediationSdk::SdkConfiguration& config);
    static void OnRewardedAdLoaded(const std::string& id);
    static void OnRewardedAdFailed(const std::string& id, int code);
    static void OnRewardedAdDisplayedEvent(const std::string& id);
    static void OnRewardedAdReceivedReward(const std::string& id, const MediationSdk::Reward& reward);
    static void RewardedVideoAdClosedEvent(const std::string& id);
    static void OnRewardedAdFailedToDisplay(const std::string& id, int code);
    static void CheckFailed();
};
