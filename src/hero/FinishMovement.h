#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

// The hero's finishing step: one operation of a component, called once per
// physics step while the hero is finishing. Two are the same when they call
// the same operation on the same component.
class FinishMovement {
public:
    FinishMovement() = default;

    template <class T, void (T::*Step)()>
    static FinishMovement Of(T* target) {
        FinishMovement m;
        m.m_target = Ref<Component>(target);
        m.m_call = &Call<T, Step>;
        return m;
    }

    void operator()() const {
        if (Component* c = m_target.Get(); c && m_call) m_call(*c);
    }
    explicit operator bool() const { return m_call && m_target; }
    friend bool operator==(const FinishMovement& a, const FinishMovement& b) {
        return a.m_call == b.m_call && a.m_target.Get() == b.m_target.Get();
    }

private:
    template <class T, void (T::*Step)()>
    static void Call(Component& c) {
        (static_cast<T&>(c).*Step)();
    }

    Ref<Component> m_target;
    void (*m_call)(Component&) = nullptr;
};
