/*
 * Stores the key and app identifier in an engine service and records each start with them. SetKey
 * and SetAppId must come before Start, which reads what they stored.
 */
#include "platform/services/AttributionSdk.h"

#include "platform/app/Engine.h"
#include "platform/services/EventRecorder.h"

namespace {
struct State {
    std::string key;
    std::string appId;
    int starts = 0;
};
State& S() { return Engine::Service<State>(); }
}  // namespace

void AttributionSdk::SetKey(const std::string& key) { S().key = key; }

void AttributionSdk::SetAppId(const std::string& appId) { S().appId = appId; }

void AttributionSdk::Start(const std::string& key, const std::string& callbackObject) {
    ++S().starts;
    nlohmann::ordered_json p;
    p["app_id"] = S().appId;
    p["callback_object"] = callbackObject;
    // True only when a non-empty key was passed and it equals the one stored by SetKey.
    p["key_set"] = !key.empty() && key == S().key;
    EventRecorder::Record("attribution", "start", p, false);
}

int AttributionSdk::StartCount() { return S().starts; }
