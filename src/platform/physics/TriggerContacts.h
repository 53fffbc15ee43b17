#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class Collider;
class Node;

// The overlaps of one step between a trigger and another collider, told to
// the components after the step.
//
// Order: first every pair that began overlapping gets OnTriggerEnter, then
// every pair that overlaps in this step (new ones included) gets
// OnTriggerStay. Pairs go by the registration order of their first collider,
// then of their second; the first is the trigger (of two triggers, the one
// registered earlier). For each pair the receivers are, in turn: the first
// collider's node, the node of the body it belongs to when that is a parent,
// the second collider's node, then the node of its body when that is a parent.
// On each node every enabled component is told, in component order, with the
// other collider. Once a handler takes either collider out of the world, the
// pair tells no one else.
class TriggerContacts {
public:
    void Reserve(size_t pairs);
    // An overlap found in this step; the same pair may come twice.
    void Add(Collider& a, Collider& b);
    void Dispatch();
    void Clear();
    size_t PairCount() const { return m_last.size(); }

private:
    struct Pair {
        uint64_t firstId;
        uint64_t secondId;
        Collider* first;
        Collider* second;
    };
    static bool Before(const Pair& a, const Pair& b);
    static bool Alive(const Pair& pair);
    static void Tell(const Pair& pair, bool enter);
    static bool TellNode(Node* node, Collider& other, const Pair& pair, bool enter);

    std::vector<Pair> m_last;  // the pairs of the previous step, by id only
    std::vector<Pair> m_now;
    std::vector<size_t> m_entered;
};
