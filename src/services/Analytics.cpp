/*
 * Starts the analytics and attribution services and sends each event to two places, the event
 * service and the engine's analytics. Whether the event service has started is kept in an engine
 * service, not in the component, so the static calls and a component in a scene share it.
 */
#include "services/Analytics.h"

#include "data/CoreConfig.h"
#include "data/Stats.h"
#include "platform/app/Engine.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/AttributionSdk.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/EngineAnalytics.h"

namespace {
struct Started {
    bool eventService = false;
};
bool& Initialized() { return Engine::Service<Started>().eventService; }
}  // namespace

static std::string ToText(const EventValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    // What is neither int nor bool must be a string; another kind of value would make std::get
    // throw. So 7 becomes "7" and true becomes "True".
    return std::get<std::string>(v);
}

void Analytics::Initialize() {
    if (!Initialized()) {
        Initialized() = true;
        // Crash reporting and the service's own log on, log level 2.
        AnalyticsSdk::Start(CoreConfig::AnalyticsKeyAndroid(), true, true, 2);
    }
    // Outside the test above, so it runs on repeated calls too.
    InitAttribution();
}

bool Analytics::IsInitialized() { return Initialized(); }

void Analytics::InitAttribution() {
    const std::string& key = CoreConfig::AttributionSdkKey();
    AttributionSdk::SetKey(key);
    AttributionSdk::SetAppId(CoreConfig::BundleAndroid());
    AttributionSdk::Start(key, AttributionSdk::CallbackObject);
}

void Analytics::SendEvent(const std::string& eventName, std::optional<EventParams> parameters) {
    // No value differs from an empty set: an empty set still goes on below and gets its day.
    if (!parameters) {
        AnalyticsSdk::LogEvent(eventName);
        EngineAnalytics::CustomEvent(eventName);
        return;
    }
    // Added before the texts are made, so both services receive it; the parameters are this call's
    // own copy.
    SetEventParam(*parameters, "day", Stats::Instance().DaysFromStart());
    std::vector<std::pair<std::string, std::string>> texts;
    texts.reserve(parameters->size());
    for (const auto& [k, v] : *parameters) texts.emplace_back(k, ToText(v));
    AnalyticsSdk::LogEvent(eventName, texts);
    EngineAnalytics::CustomEvent(eventName, *parameters);
}

void Analytics::RegisterType() { TypeRegistry::Instance().Register<Analytics>("Analytics"); }
