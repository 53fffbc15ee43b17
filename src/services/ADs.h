#pragma once
#include <functional>
#include <vector>

// The rewarded-video facade. Listeners hear when a video comes on screen and
// when it goes (true for a rewarded video).
class ADs {
public:
    using AdListener = std::function<void(bool rewarded)>;

    static void AddShownListener(AdListener l) { _AdShown.push_back(std::move(l)); }
    static void AddHiddenListener(AdListener l) { _AdHidden.push_back(std::move(l)); }
    static void onRewardedShown();
    static void onRewardedHidden();
    static void ClearListeners();

    static inline std::vector<AdListener> _AdShown;
    static inline std::vector<AdListener> _AdHidden;
};
