/*
 * Keeps a time-sorted list of calls and a list of suspended coroutines, and advances both from
 * RunDue. Invoke and DestroyLater add to the first through Insert; Start runs a routine up to its
 * first wait and stores it only if it is unfinished. The awaitables reach the scheduler through
 * Current() and write their wait into the coroutine's promise, where RunDue later reads it.
 * Targets and owners are held through their shared life record, whose object pointer is null once
 * the object is gone, so entries can outlast what they refer to.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Clock.h"

static Scheduler* g_current = nullptr;

Scheduler* Scheduler::Current() { return g_current; }

Scheduler::Scheduler(const Clock& clock) : m_clock(clock) {
    m_calls.reserve(256);
    m_routines.reserve(64);
    g_current = this;
}

Scheduler::~Scheduler() {
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    // A scheduler built later has taken over the pointer, and must keep it when an older one goes.
    if (g_current == this) g_current = nullptr;
}

void Scheduler::Insert(Call call) {
    // The sequence number breaks ties between equal due times and tells RunDue which calls were
    // added during its pass. With calls due at 1.0 and 2.0, a new one due at 1.0 goes between
    // them.
    call.seq = m_nextSeq++;
    auto it = std::upper_bound(m_calls.begin(), m_calls.end(), call,
                               [](const Call& a, const Call& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
    m_calls.insert(it, std::move(call));
}

static const MethodInfo* FindMethod(const Component& c, std::string_view name) {
    const TypeInfo& info = TypeRegistry::Instance().Of(c);
    return info.FindMethod(name);
}

bool Scheduler::Invoke(Component& target, std::string_view method, float delay, float interval) {
    // The name is looked up now, so an unknown one fails here and not when the call falls due.
    const MethodInfo* m = FindMethod(target, method);
    if (!m) return false;
    Call c;
    c.target = target.Life();
    c.method = m;
    c.due = m_clock.TimePrecise() + (delay > 0.0f ? delay : 0.0f);
    c.interval = interval;
    Insert(std::move(c));
    return true;
}

// A timed call of `method` on `target`.
static auto CallOf(const Component& target, std::string_view method) {
    // Delayed destructions have no method and never match. The target and the name are captured by
    // reference and view, so the predicate must be used while both still exist.
    return [&target, method](const auto& c) { return c.method && c.target->object == &target && c.method->name == method; };
}

void Scheduler::Cancel(const Component& target) {
    // Only timed calls are dropped; a pending DestroyLater of the same component stays.
    std::erase_if(m_calls, [&](const Call& c) { return c.method && c.target->object == &target; });
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
    std::erase_if(m_calls, CallOf(target, method));
}

bool Scheduler::TakePending(const Component& target, std::string_view method) {
    auto it = std::find_if(m_calls.begin(), m_calls.end(), CallOf(target, method));
    if (it == m_calls.end()) return false;
    m_calls.erase(it);
    return true;
}

bool Scheduler::IsPending(const Component& target, std::string_view method) const { return PendingCount(target, method) > 0; }

size_t Scheduler::PendingCount(const Component& target, std::string_view method) const {
    return static_cast<size_t>(std::count_if(m_calls.begin(), m_calls.end(), CallOf(target, method)));
}

void Scheduler::DestroyLater(Object& target, float delay) {
    Call c;
    c.target = target.Life();
    c.due = m_clock.TimePrecise() + (delay > 0.0f ? delay : 0.0f);
    Insert(std::move(c));
}

void Scheduler::Start(Component& owner, Routine routine) {
    // From here the raw handle is the scheduler's to destroy: here if the routine ends at once,
    // otherwise through its entry in m_routines.
    Routine::Handle h = routine.Release();
    if (!h) return;
    // Runs until its first wait at once.
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    m_routines.push_back({owner.Life(), h, FrameIndex()});
}

void Scheduler::StopRoutines(const Component& owner) {
    // Stopped entries stay in the list with an empty handle until RunDue sweeps them, so a loop by
    // index keeps its place.
    for (auto& r : m_routines)
        if (r.owner->object == &owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
}

long Scheduler::FrameIndex() const { return m_clock.FrameCount(); }

bool Scheduler::Ready(const RoutineWait& w, long startedFrame) const {
    // Never in the frame that made the wait, wherever in the frame it was made
    // (a physics step, a start, the input): a wait of 0 is a later frame.
    if (startedFrame >= m_clock.FrameCount()) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameSeconds: return m_clock.TimePrecise() >= w.until;
        case RoutineWait::Kind::RealSeconds: return m_clock.RealTimePrecise() >= w.until;
    }
    return true;
}

void Scheduler::RunDue() {
    const double now = m_clock.TimePrecise();
    // Calls inserted from now on get this number or a higher one and are passed over below, so a
    // method that schedules itself with no delay cannot keep the loop going.
    const unsigned long lastSeq = m_nextSeq;
    // Take due calls one at a time from the front: a call may schedule or cancel others.
    for (;;) {
        auto it = std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& c) {
            return c.seq < lastSeq && !(m_held && c.method && c.target->object == m_held);
        });
        // The list is sorted by due time, so if the first eligible call is not due, no later one
        // is. Held calls are skipped without blocking those behind them.
        if (it == m_calls.end() || it->due > now) break;
        // The call is moved out and erased before it runs, because its method may change m_calls.
        Call call = std::move(*it);
        m_calls.erase(it);
        Object* o = call.target->object;
        if (!o) continue;  // its component is gone
        // No method marks a delayed destruction, which goes through the scene; a target that is in
        // no scene is left alone.
        if (!call.method) {
            if (auto* n = dynamic_cast<Node*>(o)) {
                if (n->GetScene()) n->GetScene()->Destroy(n);
            } else if (auto* comp = dynamic_cast<Component*>(o)) {
                if (comp->GetNode() && comp->GetNode()->GetScene()) comp->GetNode()->GetScene()->Destroy(comp);
            }
            continue;
        }
        auto* comp = static_cast<Component*>(o);
        if (call.interval > 0.0f) {
            // The repeat is queued before the method runs, so the method can cancel it. It counts
            // from the due time, not from now, so lateness does not add up: due at 1.0 with
            // interval 0.5 and run at 1.7, it is next due at 1.5 and runs in the next pass.
            Call again = call;
            again.due = call.due + call.interval;
            Insert(std::move(again));
        }
        if (m_observer) m_observer(*comp, call.method->name);
        call.method->call(*comp, CallArg{});
    }

    // Goes by index because a resumed routine may start others, and the vector may then
    // reallocate.
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineEntry& r = m_routines[i];
        if (!r.handle) continue;
        auto* owner = static_cast<Component*>(r.owner->object);
        // An inactive node ends its routines for good; they are not paused.
        if (!owner || !owner->GetNode() || !owner->GetNode()->ActiveInHierarchy()) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        const RoutineWait& w = r.handle.promise().wait;
        // A routine suspended without one of the waits below has no wait frame, so the frame it
        // was started in counts instead.
        if (!Ready(w, w.kind == RoutineWait::Kind::None ? r.startedFrame : w.frame)) continue;
        Routine::Handle h = r.handle;
        h.resume();  // may start more routines: `r` is not used after this
        if (h.done()) {
            h.destroy();
            m_routines[i].handle = {};
        }
    }
    std::erase_if(m_routines, [](const RoutineEntry& r) { return !r.handle; });
}

// Awaitables.

static void SetWait(Routine::Handle h, RoutineWait::Kind kind, double until) {
    Scheduler* s = Scheduler::Current();
    // The frame is stored with the wait so that Ready can refuse it until a later one:
    // WaitSeconds{0} made in frame 10 is over in frame 11 at the earliest.
    h.promise().wait = {kind, until, s ? s->FrameIndex() : 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, RoutineWait::Kind::NextFrame, 0.0); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Scheduler* s = Scheduler::Current();
    SetWait(h, RoutineWait::Kind::GameSeconds, (s ? s->GetClock().TimePrecise() : 0.0) + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    Scheduler* s = Scheduler::Current();
    SetWait(h, RoutineWait::Kind::RealSeconds, (s ? s->GetClock().RealTimePrecise() : 0.0) + seconds);
}

void Routine::promise_type::unhandled_exception() {
    // Rethrows only to learn the error's type. Nothing leaves this function, so the coroutine goes
    // on to its final suspend, done() turns true and whoever resumed it destroys it.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "routine ended by an error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "routine ended by an unknown error\n");
    }
}
