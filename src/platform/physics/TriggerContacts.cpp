/*
 * Collects a step's overlapping pairs through Add and turns them into enter and stay calls in
 * Dispatch. Pairs are ordered by id alone, and comparing the sorted list with the previous step's
 * shows which are new. Dispatch then keeps the current list as the next comparison.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

void TriggerContacts::Reserve(size_t pairs) {
    m_last.reserve(pairs);
    m_now.reserve(pairs);
    m_entered.reserve(pairs);
}

void TriggerContacts::Add(Collider& a, Collider& b) {
    Collider* first = &a;
    Collider* second = &b;
    // Puts the trigger first, or the lower id when both are of the same kind, so that (a, b) and
    // (b, a) become the same pair and Dispatch can drop the duplicate.
    if (a.IsTrigger() == b.IsTrigger() ? b.Id() < a.Id() : b.IsTrigger()) std::swap(first, second);
    m_now.push_back({first->Id(), second->Id(), first, second});
}

bool TriggerContacts::Before(const Pair& a, const Pair& b) {
    return a.firstId != b.firstId ? a.firstId < b.firstId : a.secondId < b.secondId;
}

bool TriggerContacts::Alive(const Pair& pair) {
    // A collider whose id no longer matches the recorded one ends the pair.
    return pair.first->Id() == pair.firstId && pair.second->Id() == pair.secondId;
}

void TriggerContacts::Dispatch() {
    std::sort(m_now.begin(), m_now.end(), Before);
    m_now.erase(std::unique(m_now.begin(), m_now.end(),
                            [](const Pair& a, const Pair& b) { return !Before(a, b) && !Before(b, a); }),
                m_now.end());
    m_entered.clear();
    for (size_t i = 0; i < m_now.size(); ++i)
        if (!std::binary_search(m_last.begin(), m_last.end(), m_now[i], Before)) m_entered.push_back(i);
    // Only pointers of this step's pairs are used: colliders found in this step
    // are not deleted before the frame ends, whatever the handlers do.
    for (size_t i : m_entered) Tell(m_now[i], true);
    for (const Pair& pair : m_now) Tell(pair, false);
    // m_last stays sorted this way, as the binary search needs.
    m_last.swap(m_now);
    m_now.clear();
}

// With the previous pairs forgotten, overlaps found afterwards count as entered again.
void TriggerContacts::Clear() {
    m_last.clear();
    m_now.clear();
    m_entered.clear();
}

void TriggerContacts::Tell(const Pair& pair, bool enter) {
    Collider& first = *pair.first;
    Collider& second = *pair.second;
    if (!TellNode(first.GetNode(), second, pair, enter)) return;
    if (RigidBody* body = first.AttachedRigidBody(); body && body->GetNode() != first.GetNode())
        if (!TellNode(body->GetNode(), second, pair, enter)) return;
    if (!TellNode(second.GetNode(), first, pair, enter)) return;
    if (RigidBody* body = second.AttachedRigidBody(); body && body->GetNode() != second.GetNode())
        TellNode(body->GetNode(), first, pair, enter);
}

bool TriggerContacts::TellNode(Node* node, Collider& other, const Pair& pair, bool enter) {
    // The count and the pair are checked again on each round, since a handler may change the
    // node's components or remove a collider.
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        if (!Alive(pair)) return false;
        Component* c = node->ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerStay(other);
    }
    return Alive(pair);
}
