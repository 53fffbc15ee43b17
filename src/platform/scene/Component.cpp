/*
 * Connects a component to the scene, which tracks whether it is live, and to the current
 * scheduler, which holds its timed calls and routines. Without a scheduler, timed calls and
 * routines are silently dropped, though operation names are still checked.
 */
#include "platform/scene/Component.h"

#include <stdexcept>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Scheduler.h"

namespace {

// A timed call names an operation its type registered: a name that is not
// one is a fault of the code, and stops it at the call.
void CheckOperation(const Component& c, std::string_view method) {
    const TypeInfo& info = TypeRegistry::Instance().Of(c);
    if (!info.FindMethod(method)) throw std::logic_error("timed call: " + info.name + " has no operation \"" + std::string(method) + "\"");
}

}  // namespace

// A copy takes over only the enabled flag; node, type and lifecycle state start afresh, so it must
// join a node itself.
Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

// The scheduler must not keep calls or routines for a component that is gone.
Component::~Component() {
    if (Scheduler* s = Scheduler::Current()) {
        s->Cancel(*this);
        s->StopRoutines(*this);
    }
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the refresh so that the scene sees the new value. Outside a scene only the
    // flag changes.
    m_enabled = enabled;
    if (m_node && m_node->GetScene()) m_node->GetScene()->RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const { return m_live; }

void Component::Invoke(std::string_view method, float delay) {
    CheckOperation(*this, method);
    if (Scheduler* s = Scheduler::Current()) s->Invoke(*this, method, delay);
}

void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    CheckOperation(*this, method);
    // The scheduler is given an interval above zero: 0 or less becomes 0.0001.
    if (Scheduler* s = Scheduler::Current()) s->Invoke(*this, method, delay, interval > 0.0f ? interval : 0.0001f);
}

void Component::CancelInvoke() {
    if (Scheduler* s = Scheduler::Current()) s->Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
    CheckOperation(*this, method);
    if (Scheduler* s = Scheduler::Current()) s->Cancel(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    CheckOperation(*this, method);
    Scheduler* s = Scheduler::Current();
    return s && s->IsPending(*this, method);
}

void Component::StartRoutine(Routine routine) {
    if (!m_live) return;  // like an inactive object, it cannot run routines
    if (Scheduler* s = Scheduler::Current()) s->Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (Scheduler* s = Scheduler::Current()) s->StopRoutines(*this);
}
