#pragma once
#include <functional>

#include "platform/scene/Component.h"

// One deferred call in real time, run on the single instance's routines.
class TimerCall : public Component {
public:
    ~TimerCall() override;

    // Calls `method` once after `waitSeconds` of real time (0: a later frame).
    // Nothing when the method is empty, the wait negative or no instance exists.
    static void RunLater(std::function<void()> method, float waitSeconds);

    void OnCreate() override;

private:
    static Routine Later(std::function<void()> method, float waitSeconds);

    static TimerCall* _instance;
};
