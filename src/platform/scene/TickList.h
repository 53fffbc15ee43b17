#pragma once
#include <cstddef>
#include <vector>

class Component;

// The components a moment is called on, in the order they joined. Leaving
// leaves a hole that walks skip; the holes are closed in one pass once they
// are half the list (never during a walk), so leaving costs constant time
// however many leave at once (a stage switched off takes all of its own).
class TickList {
public:
    explicit TickList(int Component::*index) : m_index(index) { m_items.reserve(1024); }

    void Add(Component* c);
    void Remove(Component* c);
    bool Contains(const Component* c) const;
    size_t Size() const { return m_items.size() - m_holes; }
    // Slots moved to close holes so far: the whole cost of leaving.
    size_t MovedSlots() const { return m_moved; }

    // Calls `call` on each; one that answers false leaves the list.
    template <class F>
    void Run(F&& call) {
        ++m_iterating;
        for (size_t i = 0; i < m_items.size(); ++i) {
            Component* c = m_items[i];
            if (c && !call(c) && m_items[i] == c) Remove(c);
        }
        --m_iterating;
        CompactIfSparse();
    }

private:
    void CompactIfSparse();
    std::vector<Component*> m_items;
    int Component::*m_index;
    size_t m_holes = 0;
    size_t m_moved = 0;
    int m_iterating = 0;
};
