/*
 * Simulates an SDK's start-up with two flags and a posted call, and records its events through
 * EventRecorder.
 */
#include "platform/services/SocialSdk.h"

#include "platform/app/Engine.h"
#include "platform/services/EventRecorder.h"
#include "platform/services/ServiceCalls.h"

namespace {
struct SdkState {
    bool initialized = false;
    bool initializing = false;
};
// The flags are held by the engine as a service rather than in a static here.
SdkState& S() { return Engine::Service<SdkState>(); }
}  // namespace

bool SocialSdk::IsInitialized() { return S().initialized; }

bool SocialSdk::IsLoggedIn() { return false; }

void SocialSdk::Init(std::function<void()> onComplete) {
    if (S().initializing) return;  // the first request's callback is the one told
    S().initializing = true;
    ServiceCalls::Post([onComplete = std::move(onComplete)] {
        S().initializing = false;
        // Set before onComplete runs, so the callback already sees IsInitialized() as true.
        S().initialized = true;
        EventRecorder::Record("social", "initialized", nullptr, false);
        if (onComplete) onComplete();
    });
}

void SocialSdk::ActivateApp() { EventRecorder::Record("social", "activate_app", nullptr, false); }
