#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/TickList.h"

// The loaded scene: its node tree, the lifecycle of its components, deferred
// destruction and copies of template nodes.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The invisible root whose children are the top level of the scene.
    Node& Root() { return *m_root; }

    // A new node under `parent` (nullptr: top level), active, at the origin.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Puts built subtrees at the top level; their components then wake up,
    // all of them after all are in the scene.
    void Adopt(std::vector<std::unique_ptr<Node>> nodes);

    // A copy of `tmpl` with all its components, under `parent` (nullptr: top
    // level), keeping the template's local transform. References inside the
    // copied subtree point into the copy.
    Node* Instantiate(const Node& tmpl, Node* parent = nullptr);
    // The same, placed at a world position and rotation.
    Node* Instantiate(const Node& tmpl, const glm::vec3& position, const glm::quat& rotation, Node* parent = nullptr);
    // Only the copy, not in any scene (for template stores and tools).
    static std::unique_ptr<Node> CloneTree(const Node& tmpl);

    // Destruction happens at the end of the frame; until then the object works.
    void Destroy(Node* node);
    void Destroy(Component* component);
    void FlushDestroyed();

    // Kept across scene reloads; only top-level nodes can be kept.
    void KeepOnReload(Node* node);
    // Destroys everything not kept, at once (before a reload).
    void UnloadAll();

    // Lookups. Active-only unless said otherwise.
    Node* FindByName(std::string_view name) const;
    Node* FindByPath(std::string_view path) const;
    Node* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        return m_root->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        m_root->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Moments driven by the engine's loop.
    void RunPendingStarts();
    bool HasPendingStarts() const { return !m_pendingStart.empty(); }
    void FixedUpdateAll();
    void UpdateAll();
    void BroadcastPause();
    void BroadcastResume();
    void BroadcastQuit();

    // Components called each frame and each physics step.
    size_t UpdatedComponentCount() const { return m_updates.Size(); }
    size_t FixedUpdatedComponentCount() const { return m_fixedUpdates.Size(); }

private:
    friend class Node;
    friend class Component;
    void RefreshActive(Node* node);
    void RefreshComponent(Component* c);
    void AddLive(Component* c);
    void RemoveLive(Component* c);
    void DisableTree(Node* node);
    void DestroyTreeCallbacks(Node* node);
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);
    template <class F>
    void ForEachCreated(F&& f);

    std::unique_ptr<Node> m_root;
    TickList m_updates{&Component::m_updateIndex};
    TickList m_fixedUpdates{&Component::m_fixedIndex};
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_startBatch;
    std::vector<std::shared_ptr<ObjectLife>> m_destroyQueue;
    std::vector<std::shared_ptr<ObjectLife>> m_destroyBatch;
};
