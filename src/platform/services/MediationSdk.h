#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The ad-mediation SDK for rewarded videos, ours and kept on the device: it
// behaves as a real network does, with the answers the settings give
// (adNetwork in settings/services.json).
//
//   SetSdkKey, InitializeSdk   initialises after a while; OnSdkInitializedEvent
//                              tells the configuration (a key of the wrong
//                              form: not initialised, every load fails)
//   LoadRewardedAd(id)         a video is found after the load time with the
//                              fill rate's chance: OnRewardedAdLoadedEvent,
//                              else OnRewardedAdLoadFailedEvent with a code
//   IsRewardedAdReady(id)      a loaded video waits to be shown
//   ShowRewardedAd(id)         the video plays full screen over the game: a
//                              short clip with a countdown; its close button
//                              comes after a few seconds; the reward is given
//                              only when the clip has played to its end.
//                              Events: displayed, reward received (at the
//                              end), hidden (closed); or failed to display.
//
// While a video plays, the game gets no input and its sound is silenced.
// Every event is told on the main thread in a later frame, in the order it
// happened; a shown video is used up and another must be loaded.
class MediationSdk {
public:
    struct SdkConfiguration {
        bool isSuccessfullyInitialized = false;
        bool consentGiven = false;
        std::string countryCode = "ZZ";
        std::string ToString() const;
    };
    struct Reward {
        std::string label;
        int amount = 0;
        std::string ToString() const;
    };
    // The network's error codes (a load without a video gives the settings' noFillCode, 204).
    enum ErrorCode : int {
        NotInitialized = -5001,
        InvalidAdUnitId = -5002,
        AdNotReady = -5201,
        AlreadyShowing = -5202,
        VideoUnavailable = -5203,
    };

    // A list of handlers, told in the order they were added.
    template <class... Args>
    class Event {
    public:
        void Add(std::function<void(Args...)> handler) { m_handlers.push_back(std::move(handler)); }
        void Raise(Args... args) const {
            const auto handlers = m_handlers;  // a handler may add another
            for (const auto& h : handlers) h(args...);
        }
        void Clear() { m_handlers.clear(); }

    private:
        std::vector<std::function<void(Args...)>> m_handlers;
    };

    // The handlers, as long as the application runs (they go with the engine).
    static Event<const SdkConfiguration&>& OnSdkInitializedEvent();
    static Event<const std::string&>& OnRewardedAdLoadedEvent();
    static Event<const std::string&, int>& OnRewardedAdLoadFailedEvent();
    static Event<const std::string&>& OnRewardedAdDisplayedEvent();
    static Event<const std::string&, int>& OnRewardedAdFailedToDisplayEvent();
    static Event<const std::string&, const Reward&>& OnRewardedAdReceivedRewardEvent();
    static Event<const std::string&>& OnRewardedAdHiddenEvent();

    // False in a build made without the SDK (then the game rewards at once).
    static bool IsPresent();

    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetHasUserConsent(bool consent);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);
    static bool IsShowing();

    // The video on screen tells how it went (its player calls these).
    static void VideoEnded(const std::string& adUnitId);
    static void VideoClosed(const std::string& adUnitId);

    // Forgets everything, handlers too, as at a new start of the application.
    static void Reset();
};
