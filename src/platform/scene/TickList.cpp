#include "platform/scene/TickList.h"

#include "platform/scene/Component.h"

void TickList::Add(Component* c) {
    if (c->*m_index >= 0) return;
    c->*m_index = static_cast<int>(m_items.size());
    m_items.push_back(c);
}

void TickList::Remove(Component* c) {
    const int i = c->*m_index;
    if (i < 0) return;
    m_items[static_cast<size_t>(i)] = nullptr;
    c->*m_index = -1;
    ++m_holes;
    CompactIfSparse();
}

bool TickList::Contains(const Component* c) const { return c->*m_index >= 0; }

void TickList::CompactIfSparse() {
    // A pass moves at most the live slots, which are no more than the holes it
    // closes: over any run the moves never exceed the removals.
    if (m_iterating > 0 || m_holes == 0 || m_holes * 2 < m_items.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < m_items.size(); ++r) {
        Component* c = m_items[r];
        if (!c) continue;
        if (w != r) {
            c->*m_index = static_cast<int>(w);
            m_items[w] = c;
            ++m_moved;
        }
        ++w;
    }
    m_items.resize(w);
    m_holes = 0;
}
