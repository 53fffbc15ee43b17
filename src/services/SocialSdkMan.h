#pragma once

// Starts the social network's SDK and records app activations with it; the
// game sends it no events of its own. A plain object made on first use.
class SocialSdkMan {
public:
    static SocialSdkMan& Instance();
    // Forgets the instance, as when the application ends (tests).
    static void DropInstance();

    void InitSocialSdk();
    void OnSocialSdkInitComplete();
};
