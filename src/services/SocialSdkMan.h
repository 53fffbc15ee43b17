#pragma once

// Starts the social network's SDK and records app activations with it; the
// game sends it no events of its own. A plain object made on first use.
class SocialSdkMan {
public:
    // One for the application's run (an engine service).
    static SocialSdkMan& Instance();

    void InitSocialSdk();
    void OnSocialSdkInitComplete();
};
