#pragma once
#include <cstddef>
#include <vector>

class Component;

// The components a moment is called on, in the order they joined. Leaving in
// the middle of a walk leaves a hole that is closed when the walk is over.
class TickList {
public:
    explicit TickList(int Component::*index) : m_index(index) { m_items.reserve(1024); }

    void Add(Component* c);
    void Remove(Component* c);
    bool Contains(const Component* c) const;
    size_t Size() const { return m_items.size() - static_cast<size_t>(m_holes); }

    // Calls `call` on each; one that answers false leaves the list.
    template <class F>
    void Run(F&& call) {
        ++m_iterating;
        for (size_t i = 0; i < m_items.size(); ++i) {
            Component* c = m_items[i];
            if (c && !call(c) && m_items[i] == c) Remove(c);
        }
        --m_iterating;
        if (m_iterating == 0) Compact();
    }

private:
    void Compact();
    std::vector<Component*> m_items;
    int Component::*m_index;
    int m_holes = 0;
    int m_iterating = 0;
};
