/*
 * Runs each deferred call as a routine on the most recently created instance.
 */
#include "data/TimerCall.h"

TimerCall* TimerCall::_instance = nullptr;

TimerCall::~TimerCall() {
    // A newer instance may have taken the slot, and its registration must outlive this one.
    if (_instance == this) _instance = nullptr;
}

void TimerCall::OnCreate() { _instance = this; }

void TimerCall::RunLater(std::function<void()> method, float waitSeconds) {
    if (!method || waitSeconds < 0.0f || !_instance) return;
    _instance->StartRoutine(Later(std::move(method), waitSeconds));
}

// Taken by value, since the coroutine must own the callable across the wait.
Routine TimerCall::Later(std::function<void()> method, float waitSeconds) {
    co_await WaitRealSeconds{waitSeconds};
    method();
}
