/*
 * Numbers each kind on first request and destroys the services newest first, so one can still use
 * those made before it.
 */
#include "platform/app/Services.h"

size_t Services::NextId() {
    static size_t next = 0;
    return next++;
}

void Services::Clear() {
    while (!m_made.empty()) {
        const size_t id = m_made.back();
        m_made.pop_back();
        m_slots[id].reset();
    }
}
