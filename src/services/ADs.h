#pragma once
#include <functional>
#include <vector>

#include "services/ADType.h"

// The rewarded-video facade. ShowRewardedVideo answers at once whether a video
// is being shown; its callback runs only after a watched video is closed.
// Listeners hear when a video comes on screen and when it goes (true for a
// rewarded video).
class ADs {
public:
    using AdListener = std::function<void(bool rewarded)>;
    using RewardCallback = std::function<void(int)>;

    static void Init(ADType adType, bool showBannerAuto);
    static bool HasRewardedVideo();
    // False when no video is ready: the callback is then never called.
    static bool ShowRewardedVideo(RewardCallback rewEvent);

    static void AddShownListener(AdListener l) { _AdShown.push_back(std::move(l)); }
    static void AddHiddenListener(AdListener l) { _AdHidden.push_back(std::move(l)); }
    static void onRewardedShown();
    static void onRewardedHidden();
    static void ClearListeners();

    static inline RewardCallback _RewardedCompleted;
    static inline std::vector<AdListener> _AdShown;
    static inline std::vector<AdListener> _AdHidden;
};
