#pragma once
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/EventParams.h"

// The main event channel: every event goes to the event-analytics service
// (values as texts) and to the engine's analytics (typed values). Events
// with parameters also carry the player's day number as "day". It also starts
// the event-analytics service (once) and the attribution service (at every
// Initialize). Keys come from CoreConfig and are never logged. Placed in a
// scene, it starts them at its first activation too.
class Analytics : public Component {
public:
    void OnStart() override { Initialize(); }
    static void RegisterType();

    static void Initialize();
    // The event service was started in this run of the application.
    static bool IsInitialized();

    // `parameters` empty (no value): the event goes by name alone, without "day".
    static void SendEvent(const std::string& eventName, std::optional<EventParams> parameters);
    static void SendEvent(const std::string& eventName) { SendEvent(eventName, std::nullopt); }
    template <class... Pairs>
    static void SendEvent(const std::string& eventName, const std::string& param, EventValue value, Pairs&&... more) {
        EventParams p;
        AddEventParams(p, param, std::move(value), std::forward<Pairs>(more)...);
        SendEvent(eventName, std::optional<EventParams>(std::move(p)));
    }

private:
    static void InitAttribution();
};
