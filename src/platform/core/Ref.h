#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

// A weak reference to a node, a component or an interface a component
// implements. It reads as missing once the object has been deleted (at the end
// of the frame in which it was destroyed).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // From an object that derives from Object.
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>, int> = 0>
    Ref(U* p) {
        if (p) {
            m_life = p->Life();
            m_ptr = p;
        }
    }

    // Between compatible references.
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& other) : m_life(other.LifeBlock()), m_ptr(other.RawPointer()) {}

    // An interface pointer together with the object that carries it.
    static Ref FromParts(T* p, const Object* owner) {
        Ref r;
        if (p && owner) {
            r.m_life = owner->Life();
            r.m_ptr = p;
        }
        return r;
    }

    T* Get() const { return (m_life && m_life->object) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The object that carries this reference's target (for interfaces).
    Object* Owner() const { return m_life ? m_life->object : nullptr; }

    void Reset() {
        m_life.reset();
        m_ptr = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    const std::shared_ptr<ObjectLife>& LifeBlock() const { return m_life; }
    T* RawPointer() const { return m_ptr; }

private:
    std::shared_ptr<ObjectLife> m_life;
    T* m_ptr = nullptr;
};
