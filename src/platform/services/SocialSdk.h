#pragma once
#include <functional>

// The social network's SDK, kept on the device: it initialises in a later
// frame and then records app activations into the events log. Nobody logs
// in from the game.
class SocialSdk {
public:
    static bool IsInitialized();
    static bool IsLoggedIn();
    // `onComplete` runs on the main thread once it has initialised.
    static void Init(std::function<void()> onComplete);
    static void ActivateApp();
};
