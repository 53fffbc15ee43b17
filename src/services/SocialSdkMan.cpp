#include "services/SocialSdkMan.h"

#include <memory>
#include <string>

#include "platform/app/DebugLog.h"
#include "platform/services/SocialSdk.h"

namespace {
std::unique_ptr<SocialSdkMan> g_instance;
const char* Text(bool b) { return b ? "True" : "False"; }
}  // namespace

SocialSdkMan& SocialSdkMan::Instance() {
    if (!g_instance) g_instance = std::make_unique<SocialSdkMan>();
    return *g_instance;
}

void SocialSdkMan::DropInstance() { g_instance.reset(); }

void SocialSdkMan::InitSocialSdk() {
    DebugLog::Write(std::string("SocialSdkMan.InitSocialSdk - IsInitialized: ") + Text(SocialSdk::IsInitialized()));
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    SocialSdk::Init([] { SocialSdkMan::Instance().OnSocialSdkInitComplete(); });
}

void SocialSdkMan::OnSocialSdkInitComplete() {
    DebugLog::Write(std::string("SocialSdkMan.OnSocialSdkInitComplete - IsLoggedIn: ") + Text(SocialSdk::IsLoggedIn()));
    if (SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
}
