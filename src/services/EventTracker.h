#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/EventParams.h"

// The second event channel, to the tracker service: its own event names, no
// "day". It may stand in a scene as a component; it does nothing there.
class EventTracker : public Component {
public:
    static void RegisterType();
    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const EventParams& parameters);
    template <class... Pairs>
    static void SendEvent(const std::string& eventName, const std::string& param, EventValue value, Pairs&&... more) {
        EventParams p;
        AddEventParams(p, param, std::move(value), std::forward<Pairs>(more)...);
        SendEvent(eventName, p);
    }
};
