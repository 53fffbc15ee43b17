#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

class Node;
class Collider;
struct TypeInfo;

// Base of every component. The engine calls its moments in this order:
//   construction   the C++ constructor (before scene fields are set)
//   OnCreate       once, when its node is first active in the hierarchy
//   OnEnable       after OnCreate and whenever it (or its node) becomes enabled and active
//   OnStart        once, before its first frame or physics-step update, while enabled and active
//   OnFixedUpdate  each fixed physics step, while enabled and active
//   OnTriggerEnter / OnTriggerStay  after each physics step, while enabled and active
//   OnUpdate       each frame, while enabled and active
//   OnDisable      when it (or its node) stops being enabled and active, and before OnDestroy
//   OnDestroy      at the end of the frame in which it or its node was destroyed (only if created)
//   OnAppPause / OnAppResume / OnAppQuit  application moments, to every created component
// Activating a subtree walks it depth-first, each node's components in order:
// creation then enable per component. Deactivating walks it the same way.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Node* GetNode() const { return m_node; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return m_created; }
    // Its registry entry, set when it joins a node.
    const TypeInfo* Type() const { return m_type; }
    bool IsStarted() const { return m_started; }

    // Timed calls of a registered operation of this component, in game time.
    // They end with the component. A name the type did not register throws
    // std::logic_error at the call: it is a fault of the code.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // A routine that waits across frames; it runs while this component's node
    // is active and ends with the component.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // An override of these two does not call the base version: the base
    // version tells the scene the moment is not wanted, and it stops calling.
    virtual void OnUpdate() { m_wantsUpdate = false; }
    virtual void OnFixedUpdate() { m_wantsFixedUpdate = false; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnAppPause() {}
    virtual void OnAppResume() {}
    virtual void OnAppQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    friend class TickList;
    Node* m_node = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_live = false;       // enabled and active: in the scene's moment lists
    bool m_removed = false;    // destroyed and detached from the lifecycle
    bool m_wantsUpdate = true;
    bool m_wantsFixedUpdate = true;
    int m_updateIndex = -1;    // in the scene's lists, or -1
    int m_fixedIndex = -1;
};
