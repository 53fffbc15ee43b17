#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// What lives as long as the application and is not scene content: the
// outside services' state, the logs, the game's player data and facades. The
// engine owns one of each kind (Engine::Service); each is made on first use
// and all go with the engine, the last made first, so a new engine — a
// test's TestEngine::Restart — starts every one of them afresh.
class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    template <class T>
    T& Get();
    // Every one goes, the last made first.
    void Clear();

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder final : Slot {
        explicit Holder(T* v) : value(v) {}
        std::unique_ptr<T> value;
    };
    // Each kind's place, the same in every engine.
    static size_t NextId();
    template <class T>
    static size_t Id() {
        static const size_t id = NextId();
        return id;
    }

    std::vector<std::unique_ptr<Slot>> m_slots;  // by kind
    std::vector<size_t> m_made;                  // kinds in the order they were made
};

template <class T>
T& Services::Get() {
    const size_t id = Id<T>();
    if (id < m_slots.size() && m_slots[id]) return *static_cast<Holder<T>&>(*m_slots[id]).value;
    // Made before it is placed: making it may ask for others.
    T* made = new T();
    if (m_slots.size() <= id) m_slots.resize(id + 1);
    m_slots[id] = std::make_unique<Holder<T>>(made);
    m_made.push_back(id);
    return *made;
}
