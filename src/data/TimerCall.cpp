#include "data/TimerCall.h"

#include "platform/app/DebugLog.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

Ref<TimerCall> TimerCall::_instance;

void TimerCall::OnCreate() { _instance = this; }

void TimerCall::RunLater(std::function<void()> method, float waitSeconds) {
    if (!method || waitSeconds < 0.0f) return;
    TimerCall* self = _instance.Get();
    if (!self) return;
    if (!self->IsActiveAndEnabled()) {
        // An inactive object runs no routines: the call would vanish unsaid.
        DebugLog::Write("TimerCall: " + self->GetNode()->Path() + " is inactive; a delayed call was dropped");
        return;
    }
    self->StartRoutine(CallAfter(std::move(method), waitSeconds));
}

Routine TimerCall::CallAfter(std::function<void()> method, float waitSeconds) {
    co_await WaitRealSeconds{waitSeconds};
    method();
}

void TimerCall::RegisterType() { TypeRegistry::Instance().Register<TimerCall>("TimerCall"); }
