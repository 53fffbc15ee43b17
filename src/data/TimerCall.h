#pragma once
#include <functional>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

// Runs a function once after a delay in real time. One TimerCall node is
// placed in the scene; its pending calls end with it.
class TimerCall : public Component {
public:
    // Nothing happens for an empty method, a negative delay or no TimerCall.
    // A delay of 0 still calls on a later frame.
    static void RunLater(std::function<void()> method, float waitSeconds);

    void OnCreate() override;

    static void RegisterType();

private:
    static Routine CallAfter(std::function<void()> method, float waitSeconds);

    static Ref<TimerCall> _instance;
};
