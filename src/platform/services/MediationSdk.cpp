/*
 * Plays the part of an ad network on the device. A load moves an ad unit from Idle through Loading
 * to Ready, a show puts a video node over the scene, and the player reports back through
 * VideoEnded and VideoClosed. All state, handlers and the generation sit in one Sdk service of the
 * engine. Outcomes are raised through Later, so handlers run in a later frame and not inside the
 * call that caused them. InitializeSdk must have succeeded before a load can.
 */
#include "platform/services/MediationSdk.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <random>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/audio/Audio.h"
#include "platform/scene/DataError.h"
#include "platform/services/RewardedVideoPlayer.h"
#include "platform/services/ServiceCalls.h"
#include "platform/services/ServiceSettings.h"

namespace {

// Idle must stay first: an ad unit new to the `ads` map starts with the zero value, which has to
// mean that nothing is loaded.
enum class AdState { Idle, Loading, Ready, Showing };

// What a Reset throws away in one assignment. `showing` holds the ad unit of the video on screen
// and is empty when there is none; `video` refers to its node.
struct SdkState {
    std::string key;
    bool initializing = false;
    bool initialized = false;
    bool consent = false;
    std::map<std::string, AdState> ads;
    Ref<Node> video;
    std::string showing;
    std::mt19937 draws;
    bool seeded = false;
};

// The SDK as long as the application runs: its state, the handlers, and the
// generation that a Reset moves on, so calls still due from before drop.
struct Sdk {
    SdkState state;
    unsigned generation = 0;
    MediationSdk::Event<const MediationSdk::SdkConfiguration&> initialized;
    MediationSdk::Event<const std::string&> loaded;
    MediationSdk::Event<const std::string&, int> loadFailed;
    MediationSdk::Event<const std::string&> displayed;
    MediationSdk::Event<const std::string&, int> failedToDisplay;
    MediationSdk::Event<const std::string&, const MediationSdk::Reward&> rewarded;
    MediationSdk::Event<const std::string&> hidden;
    // A video still on when the application ends gives the sound back.
    ~Sdk() {
        if (!state.showing.empty()) Audio::Suspend(false);
    }
};

Sdk& TheSdk() { return Engine::Service<Sdk>(); }
SdkState& S() { return TheSdk().state; }
unsigned& Generation() { return TheSdk().generation; }

// Runs `call` in a later frame, unless the SDK has been reset meanwhile.
void Later(std::function<void()> call, float delay = 0.0f) {
    // The generation is copied when the call is posted and compared when it is due. Posted at 3
    // and run after a Reset has made it 4, the call does nothing.
    ServiceCalls::Post([generation = Generation(), call = std::move(call)] {
        if (generation == Generation()) call();
    }, delay);
}

bool KeyIsWellFormed(const std::string& key) {
    if (key.size() != 86) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// Exactly 16 lowercase hexadecimal digits: "0123456789abcdef" passes, the same in capitals does
// not.
bool AdUnitIsWellFormed(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The network's own draw, apart from the game's: whether a load finds a video.
bool Fills(float rate) {
    SdkState& s = S();
    if (!s.seeded) {
        // Seeded at the first draw after a start or Reset, from the game's current seed, so the
        // same seed gives the same row of fills. The constant keeps the two generators from
        // starting alike.
        s.draws.seed(Random::CurrentSeed() ^ 0x4d4544u);
        s.seeded = true;
    }
    // The draw is never below 0, so a rate of 0 finds no video; with 0.25, a draw of 0.2 finds one
    // and 0.3 does not.
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(s.draws) < rate;
}

void FailToDisplay(const std::string& id, int code) {
    Later([id, code] { MediationSdk::OnRewardedAdFailedToDisplayEvent().Raise(id, code); });
}

// The video is off the screen: the game has its input and sound again.
void EndVideo() {
    SdkState& s = S();
    // The node may be gone already, or in no scene; the input and the sound are given back all the
    // same.
    if (Node* node = s.video.Get(); node && node->GetScene()) node->GetScene()->Destroy(node);
    s.video.Reset();
    s.showing.clear();
    if (Engine::Exists()) Engine::Get().GetInput().SetModal(nullptr);
    Audio::Suspend(false);
}

}  // namespace

std::string MediationSdk::SdkConfiguration::ToString() const {
    return std::string("SdkConfiguration(initialized: ") + (isSuccessfullyInitialized ? "True" : "False") +
           ", country: " + countryCode + ")";
}

std::string MediationSdk::Reward::ToString() const {
    return "Reward(label: " + label + ", amount: " + std::to_string(amount) + ")";
}

bool MediationSdk::IsPresent() {
#ifdef UPDRAFT_NO_AD_SDK
    return false;
#else
    return true;
#endif
}

void MediationSdk::SetSdkKey(const std::string& key) { S().key = key; }

void MediationSdk::InitializeSdk() {
    SdkState& s = S();
    // Calls during or after a successful start do nothing. After a malformed key both flags are
    // false again, so a corrected key can be set and this called once more.
    if (s.initializing || s.initialized) return;
    s.initializing = true;
    Later([] {
        SdkState& st = S();
        st.initializing = false;
        // The key and the consent are read when the delay is over, so values set after
        // InitializeSdk but before this still count.
        st.initialized = KeyIsWellFormed(st.key);
        if (!st.initialized) DebugLog::Write("Ad network: the SDK key is not of the right form; no video will load");
        SdkConfiguration config;
        config.isSuccessfullyInitialized = st.initialized;
        config.consentGiven = st.consent;
        OnSdkInitializedEvent().Raise(config);
    }, ServiceSettings::Get().adNetwork.initSeconds);
}

bool MediationSdk::IsInitialized() { return S().initialized; }

void MediationSdk::SetHasUserConsent(bool consent) { S().consent = consent; }

void MediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    SdkState& s = S();
    auto fail = [&](int code) {
        // The id is copied into the call, since the caller's string may be gone by the time it
        // runs.
        Later([adUnitId, code] { OnRewardedAdLoadFailedEvent().Raise(adUnitId, code); });
    };
    if (!s.initialized) return fail(NotInitialized);
    if (!AdUnitIsWellFormed(adUnitId)) return fail(InvalidAdUnitId);
    AdState& ad = s.ads[adUnitId];
    // Such a repeated call raises no event of its own; the load under way still tells its result
    // once.
    if (ad != AdState::Idle) return;  // loading, loaded or on screen already
    ad = AdState::Loading;
    const ServiceSettings::AdNetwork& n = ServiceSettings::Get().adNetwork;
    // The draw and the failure code are fixed now, not when the load time is over, so draws follow
    // the order of the load calls.
    Later([adUnitId, filled = Fills(n.fillRate), code = n.noFillCode] {
        // Set before the event is raised, so a handler can show the video at once, or after a
        // failure ask for another load.
        S().ads[adUnitId] = filled ? AdState::Ready : AdState::Idle;
        if (filled)
            OnRewardedAdLoadedEvent().Raise(adUnitId);
        else
            OnRewardedAdLoadFailedEvent().Raise(adUnitId, code);
    }, n.loadSeconds);
}

bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) {
    auto it = S().ads.find(adUnitId);
    return it != S().ads.end() && it->second == AdState::Ready;
}

bool MediationSdk::IsShowing() { return S().video.Get() != nullptr; }

void MediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    SdkState& s = S();
    // Asked first, because the unit on screen is not Ready either and would otherwise be answered
    // with AdNotReady.
    if (IsShowing()) return FailToDisplay(adUnitId, AlreadyShowing);
    if (!IsRewardedAdReady(adUnitId)) return FailToDisplay(adUnitId, AdNotReady);
    s.ads[adUnitId] = AdState::Idle;  // a video is shown once, whatever happens next
    const ServiceSettings::AdNetwork& n = ServiceSettings::Get().adNetwork;
    Engine& engine = Engine::Get();
    Node* node = nullptr;
    // A template that cannot be read leaves `node` null and ends below as VideoUnavailable, so the
    // exception does not reach the game.
    try {
        node = engine.GetScene().Instantiate(engine.Templates().Get(n.video));
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    RewardedVideoPlayer* player = node ? node->GetComponent<RewardedVideoPlayer>() : nullptr;
    if (!player) {
        // A node made without the player could not report its end, so it must not stay in the
        // scene.
        if (node) engine.GetScene().Destroy(node);
        DebugLog::Write("Ad network: the video " + n.video + " cannot be shown");
        return FailToDisplay(adUnitId, VideoUnavailable);
    }
    engine.GetScene().KeepOnReload(node);  // a scene reload behind it does not end it
    // The state, the input and the sound are set before Play, as VideoEnded and VideoClosed ignore
    // an id that does not match `showing`.
    s.ads[adUnitId] = AdState::Showing;
    s.video = node;
    s.showing = adUnitId;
    engine.GetInput().SetModal(node);
    Audio::Suspend(true);
    player->Play(adUnitId, n.videoSeconds, n.closeAfterSeconds);
    Later([adUnitId] { OnRewardedAdDisplayedEvent().Raise(adUnitId); });
}

void MediationSdk::VideoEnded(const std::string& adUnitId) {
    // A report for a video that is no longer the current one earns nothing.
    if (S().showing != adUnitId) return;
    // The unit stays Showing here; only VideoClosed frees it. The reward is thus posted when the
    // clip ends, ahead of the hidden event.
    Later([adUnitId] { OnRewardedAdReceivedRewardEvent().Raise(adUnitId, Reward{"crystals", 1}); });
}

void MediationSdk::VideoClosed(const std::string& adUnitId) {
    SdkState& s = S();
    if (s.showing != adUnitId) return;
    // Idle before the hidden event is raised, so its handler can load the next video straight
    // away.
    s.ads[adUnitId] = AdState::Idle;
    EndVideo();
    Later([adUnitId] { OnRewardedAdHiddenEvent().Raise(adUnitId); });
}

void MediationSdk::Reset() {
    // Must come before the state is replaced, since EndVideo finds the node through it.
    if (S().video.Get()) EndVideo();
    // Also done when the Ref gives no node and EndVideo was skipped, so the sound does not stay
    // silenced.
    Audio::Suspend(false);
    Sdk& sdk = TheSdk();
    sdk.state = SdkState{};
    // Kept outside SdkState so that the assignment above cannot set it back; a repeated number
    // would let old calls through. For the same reason the handler lists are cleared one by one
    // instead of replacing the whole Sdk.
    ++sdk.generation;
    sdk.initialized.Clear();
    sdk.loaded.Clear();
    sdk.loadFailed.Clear();
    sdk.displayed.Clear();
    sdk.failedToDisplay.Clear();
    sdk.rewarded.Clear();
    sdk.hidden.Clear();
}

MediationSdk::Event<const MediationSdk::SdkConfiguration&>& MediationSdk::OnSdkInitializedEvent() { return TheSdk().initialized; }
MediationSdk::Event<const std::string&>& MediationSdk::OnRewardedAdLoadedEvent() { return TheSdk().loaded; }
MediationSdk::Event<const std::string&, int>& MediationSdk::OnRewardedAdLoadFailedEvent() { return TheSdk().loadFailed; }
MediationSdk::Event<const std::string&>& MediationSdk::OnRewardedAdDisplayedEvent() { return TheSdk().displayed; }
MediationSdk::Event<const std::string&, int>& MediationSdk::OnRewardedAdFailedToDisplayEvent() { return TheSdk().failedToDisplay; }
MediationSdk::Event<const std::string&, const MediationSdk::Reward&>& MediationSdk::OnRewardedAdReceivedRewardEvent() {
    return TheSdk().rewarded;
}
MediationSdk::Event<const std::string&>& MediationSdk::OnRewardedAdHiddenEvent() { return TheSdk().hidden; }
