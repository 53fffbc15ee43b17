/*
 * Starts the social SDK and reports an activation: at once when the SDK is already up, otherwise
 * from the callback that Init gets.
 */
#include "services/SocialSdkMan.h"

#include <string>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/services/SocialSdk.h"

namespace {
const char* Text(bool b) { return b ? "True" : "False"; }
}  // namespace

SocialSdkMan& SocialSdkMan::Instance() { return Engine::Service<SocialSdkMan>(); }

void SocialSdkMan::InitSocialSdk() {
    DebugLog::Write(std::string("SocialSdkMan.InitSocialSdk - IsInitialized: ") + Text(SocialSdk::IsInitialized()));
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    // The callback fetches the service through Instance, so it captures nothing.
    SocialSdk::Init([] { SocialSdkMan::Instance().OnSocialSdkInitComplete(); });
}

void SocialSdkMan::OnSocialSdkInitComplete() {
    DebugLog::Write(std::string("SocialSdkMan.OnSocialSdkInitComplete - IsLoggedIn: ") + Text(SocialSdk::IsLoggedIn()));
    // Checked again, so a completion that leaves the SDK uninitialized sends no activation.
    if (SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
}
