#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Routine.h"

class Clock;
class Component;
struct MethodInfo;

// Timed calls of components' operations by name (game time), delayed
// destruction, and routines. Calls and routines end with their component.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // false when the component's type has no operation of that name.
    bool Invoke(Component& target, std::string_view method, float delay, float interval = -1.0f);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsPending(const Component& target, std::string_view method) const;
    size_t PendingCount(const Component& target, std::string_view method) const;
    void DestroyLater(Object& target, float delay);

    void Start(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);

    // Runs the calls that are due, in the order they fall due, then resumes
    // the routines whose wait is over. Work added meanwhile waits for the next pass.
    void RunDue();

    // A replay hears every timed call that runs (the recorder) and may hold
    // back those of one component (the player), which then run only when it
    // takes them: a run's timed calls fall between the same physics steps
    // whatever the frames were. TakePending removes the earliest pending
    // call of `method` on `target`; false when there is none.
    using CallObserver = std::function<void(const Component& target, std::string_view method)>;
    void SetCallObserver(CallObserver observer) { m_observer = std::move(observer); }
    void Hold(const Component* target) { m_held = target; }
    bool TakePending(const Component& target, std::string_view method);

    size_t PendingCalls() const { return m_calls.size(); }
    size_t RunningRoutines() const { return m_routines.size(); }

    // The scheduler of the running engine, for the routine awaitables.
    static Scheduler* Current();
    const Clock& GetClock() const { return m_clock; }
    // The frame a routine's wait begins in; it is never over in that frame.
    long FrameIndex() const;

private:
    struct Call {
        std::shared_ptr<ObjectLife> target;
        const MethodInfo* method = nullptr;  // none: destroy the target
        double due = 0.0;
        float interval = -1.0f;
        unsigned long seq = 0;
    };
    struct RoutineEntry {
        std::shared_ptr<ObjectLife> owner;
        Routine::Handle handle;
        long startedFrame = 0;
    };
    void Insert(Call call);
    bool Ready(const RoutineWait& w, long startedFrame) const;

    const Clock& m_clock;
    std::vector<Call> m_calls;  // sorted by due time, then order of scheduling
    std::vector<RoutineEntry> m_routines;
    unsigned long m_nextSeq = 0;
    CallObserver m_observer;
    const Component* m_held = nullptr;
};
