#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/scene/TypeRegistry.h"

class Component;
class Scene;

// An object of the scene graph: name, tag, layer, active flag, transform,
// ordered children and components. Nodes are owned by their parent; the
// scene's root owns the top level.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // Active state: own flag, and whether it and all its parents are active.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy.
    Node* Parent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    Node* Child(size_t i) const { return m_children[i].get(); }
    int SiblingIndex() const;
    // Moves this node under `parent` (nullptr: the top level of its scene),
    // keeping its world position, rotation and scale or its local ones.
    void SetParent(Node* parent, bool keepWorld = true);
    bool IsChildOf(const Node* ancestor) const;  // true for itself too
    // Takes a built subtree as the last child; in a scene it wakes up if active.
    Node* AddChild(std::unique_ptr<Node> child);
    Node* FindChild(std::string_view name) const;
    // Path of child names below this node, "a/b/c".
    Node* Find(std::string_view path) const;
    // Names from the top level down to this node, "a/b/c".
    std::string Path() const;
    Scene* GetScene() const { return m_scene; }

    // Transform. Local values are relative to the parent.
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    const glm::quat& LocalRotation() const { return m_localRotation; }
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        m_localPosition = p;
        TouchTransform();
    }
    void SetLocalRotation(const glm::quat& q) {
        m_localRotation = glm::normalize(q);
        TouchTransform();
    }
    void SetLocalScale(const glm::vec3& s) {
        m_localScale = s;
        TouchTransform();
    }
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Stamp of the last change to the local transform or the parent, from one
    // counter all nodes share: whether a node or a parent moved since stamp S
    // is then a walk of integer compares (physics asks it every step).
    uint64_t TransformStamp() const { return m_transformStamp; }
    static uint64_t LatestTransformStamp() { return _transformStamps; }
    bool TransformChangedSince(uint64_t stamp) const;

    // Components, in the order they were added.
    size_t ComponentCount() const { return m_components.size(); }
    Component* ComponentAt(size_t i) const { return m_components[i].get(); }
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        TypeRegistry::Instance().Of<T>();  // so copies of this node can copy it
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Lookups of component types compare registry entries (a cast is asked
    // once per pair of types); other types, such as interfaces a component
    // implements, are cast.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (T* t = As<T>(c.get()); t && !IsRemoved(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (T* t = As<T>(c.get()); t && !IsRemoved(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : m_children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents<T>(out);
        for (const auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Kept when the scene reloads (top-level nodes only).
    bool KeepOnReload() const { return m_keepOnReload; }

private:
    friend class Scene;
    friend class Component;
    static bool IsRemoved(const Component* c);
    static const TypeInfo* TypeOf(const Component* c);
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            static const TypeInfo* const wanted = &TypeRegistry::Instance().Of<T>();
            const TypeInfo* type = TypeOf(c);
            return type->IsA(*wanted, *c) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    bool UnderFixedRoot() const;
    void AttachChild(std::unique_ptr<Node> child, int index = -1);
    std::unique_ptr<Node> DetachChild(Node* child);
    void SetSceneRecursive(Scene* scene);
    void TouchTransform() { m_transformStamp = ++_transformStamps; }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // set when the node joins an active parent
    bool m_keepOnReload = false;
    Node* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1, 0, 0, 0};
    glm::vec3 m_localScale{1.0f};
    uint64_t m_transformStamp = 0;
    inline static uint64_t _transformStamps = 0;
    // World position and rotation as last worked out, and the stamp they were
    // worked out at (0: not yet): asked again and again in a frame, a node
    // deep in a hierarchy (a bone, a hand's trail) is worked out once.
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::quat m_worldRotation{1, 0, 0, 0};
    mutable uint64_t m_positionStamp = 0;
    mutable uint64_t m_rotationStamp = 0;
};
