#include "platform/services/SocialSdk.h"

#include "platform/services/EventRecorder.h"
#include "platform/services/ServiceCalls.h"

namespace {
bool g_initialized = false;
bool g_initializing = false;
}  // namespace

bool SocialSdk::IsInitialized() { return g_initialized; }

bool SocialSdk::IsLoggedIn() { return false; }

void SocialSdk::Init(std::function<void()> onComplete) {
    if (g_initializing) return;  // the first request's callback is the one told
    g_initializing = true;
    ServiceCalls::Post([onComplete = std::move(onComplete)] {
        g_initializing = false;
        g_initialized = true;
        EventRecorder::Record("social", "initialized", nullptr, false);
        if (onComplete) onComplete();
    });
}

void SocialSdk::ActivateApp() { EventRecorder::Record("social", "activate_app", nullptr, false); }

void SocialSdk::Reset() {
    g_initialized = false;
    g_initializing = false;
}
