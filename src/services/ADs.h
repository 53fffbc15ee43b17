#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/ADType.h"

// The rewarded-video facade. ShowRewardedVideo answers at once whether a video
// is being shown; its callback runs only after a watched video is closed
// (before the hidden notice), and never for a video closed early. Listeners
// hear when a video comes on screen and when it goes (true for a rewarded
// video). A development build (--dev) and a build without the ad SDK give
// every reward at once, during the call.
class ADs {
public:
    using AdListener = std::function<void(bool rewarded)>;
    using RewardCallback = std::function<void(int)>;

    static void Init(ADType adType, bool showBannerAuto);
    static bool HasRewardedVideo();
    // False when no video is ready: the callback is then neither kept nor called.
    static bool ShowRewardedVideo(RewardCallback rewEvent);

    // The listeners stay as long as the application runs (they go with the engine).
    static void AddShownListener(AdListener l);
    static void AddHiddenListener(AdListener l);

    // Told by the adapter.
    static void onRewardedCompleted(const std::string& adSource);
    static void onRewardedClosed(const std::string& adSource, int value);
    static void onRewardedShown();
    static void onRewardedHidden();
};
