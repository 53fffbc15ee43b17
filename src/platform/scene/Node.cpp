/*
 * Implements the scene tree: a node owns its children and components and points back to its
 * parent. Attaching, reparenting and switching active tell the scene, if there is one, so that it
 * can refresh what is active. World position and rotation are derived from the parent chain and
 * cached with a stamp; a getter computes them again when a node on the chain has a newer stamp.
 * Code that changes a local transform must therefore call TouchTransform.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

Node::Node(std::string name) : m_name(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so nothing sees a half-deleted parent.
    m_children.clear();
    m_components.clear();
}

bool Node::IsRemoved(const Component* c) { return c->m_removed; }

const TypeInfo* Node::TypeOf(const Component* c) { return c->m_type; }

void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (m_scene) m_scene->RefreshActive(this);
}

int Node::SiblingIndex() const {
    if (!m_parent) return 0;
    for (size_t i = 0; i < m_parent->m_children.size(); ++i)
        if (m_parent->m_children[i].get() == this) return static_cast<int>(i);
    return -1;
}

// A node counts as its own child here, which is how SetParent also refuses to put a node under
// itself.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == ancestor) return true;
    return false;
}

// Takes ownership; a negative index or one past the end appends.
void Node::AttachChild(std::unique_ptr<Node> child, int index) {
    child->m_parent = this;
    child->TouchTransform();
    child->SetSceneRecursive(m_scene);
    Node* raw = child.get();
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        m_children.push_back(std::move(child));
    else
        m_children.insert(m_children.begin() + index, std::move(child));
    // Comes last, when the child has its parent, its scene and its place in the list.
    if (m_scene) m_scene->RefreshActive(raw);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    AttachChild(std::move(child));
    return raw;
}

// Hands ownership to the caller, or returns null if `child` is not a direct child. The node keeps
// its scene pointer and the scene is not told; SetParent does both afterwards.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    owned->TouchTransform();
    return owned;
}

void Node::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->SetSceneRecursive(scene);
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // Inside a scene, no parent means the scene's root.
    if (!parent && m_scene) parent = &m_scene->Root();
    if (parent == m_parent || !m_parent || !parent) return;
    if (parent->IsChildOf(this)) return;  // would make a cycle
    // Read before detaching, since these getters walk the old parent chain.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    Node* oldParent = m_parent;
    // `self` keeps this node alive until the new parent's list takes it over.
    std::unique_ptr<Node> self = oldParent->DetachChild(this);
    if (!self) return;
    m_keepOnReload = false;
    Scene* oldScene = m_scene;
    self->m_parent = parent;
    TouchTransform();
    self->SetSceneRecursive(parent->m_scene);
    parent->m_children.push_back(std::move(self));
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // m_parent is the new parent by now. A world scale of 2 under a parent scaled by 4 gives a
        // local 0.5; where the parent's scale is 0 the world value is used as it is.
        const glm::vec3 ps = m_parent->LossyScale();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        m_localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        TouchTransform();
    }
    // A node that moves out of any scene is still reported to the one it left.
    if (m_scene) m_scene->RefreshActive(this);
    else if (oldScene) oldScene->RefreshActive(this);
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

// Walks the path part by part: ".." goes up, while "." and empty parts stay, so "/a//b" finds the
// same node as "a/b". An empty path gives this node, and a missing child or a step above the top
// gives null.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..")
            n = n->m_parent;
        else if (!part.empty() && part != ".")
            n = n->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

std::string Node::Path() const {
    std::string path;
    // The topmost node's name is left out: b under a under the root gives "a/b", and the root
    // itself gives an empty path.
    for (const Node* n = this; n && n->m_parent; n = n->m_parent) {
        path = path.empty() ? n->m_name : n->m_name + "/" + path;
        if (m_scene && n->m_parent == &m_scene->Root()) break;
    }
    return path;
}

// Applies scale, then rotation, then translation to a point, the same order as TransformPoint.
glm::mat4 Node::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Node::WorldMatrix() const {
    return m_parent ? m_parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

// The scene's root never moves: below it, local is world.
bool Node::UnderFixedRoot() const { return !m_parent || (m_scene && m_parent == m_scene->m_root.get()); }

glm::quat Node::Rotation() const {
    if (UnderFixedRoot()) return m_localRotation;
    // Stamp 0 means never computed. A cache stamped 7 is stale once this node or an ancestor has
    // stamp 9.
    if (m_rotationStamp == 0 || TransformChangedSince(m_rotationStamp)) {
        m_worldRotation = glm::normalize(m_parent->Rotation() * m_localRotation);
        m_rotationStamp = _transformStamps;
    }
    return m_worldRotation;
}

// Multiplies the scales axis by axis and ignores rotations between them, so it is not exact under
// a rotated, unevenly scaled chain.
glm::vec3 Node::LossyScale() const { return UnderFixedRoot() ? m_localScale : m_parent->LossyScale() * m_localScale; }

glm::vec3 Node::Position() const {
    if (UnderFixedRoot()) return m_localPosition;
    if (m_positionStamp == 0 || TransformChangedSince(m_positionStamp)) {
        m_worldPosition = m_parent->TransformPoint(m_localPosition);
        m_positionStamp = _transformStamps;
    }
    return m_worldPosition;
}

// With position 1, scale 2 and no rotation, a local x of 3 becomes 1 + 2 * 3 = 7 in the parent,
// and so on up the chain.
glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 p = m_localPosition + m_localRotation * (m_localScale * local);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the top of the chain down: subtract the position, unrotate, then
// divide by the scale, so 7 gives 3 again. An axis with scale 0 cannot be undone and gives 0.
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y), safeDiv(unrotated.z, m_localScale.z)};
}

void Node::SetPosition(const glm::vec3& world) {
    m_localPosition = UnderFixedRoot() ? world : m_parent->InverseTransformPoint(world);
    TouchTransform();
}

void Node::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    m_localRotation = UnderFixedRoot() ? glm::normalize(world) : glm::normalize(glm::inverse(m_parent->Rotation()) * world);
    TouchTransform();
}

bool Node::TransformChangedSince(uint64_t stamp) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n->m_transformStamp > stamp) return true;
    return false;
}

Component* Node::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_node = this;
    // A type set beforehand is kept; otherwise the registry is asked for it.
    if (!raw->m_type) raw->m_type = &TypeRegistry::Instance().Of(*raw);
    m_components.push_back(std::move(c));
    // Called once the component has its node, type and place in the list.
    if (m_scene) m_scene->RefreshComponent(raw);
    return raw;
}
