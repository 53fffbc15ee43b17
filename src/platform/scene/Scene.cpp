/*
 * Runs the life of nodes and components: waking, starting, updating, destroying and copying them.
 * RefreshActive carries an active state down the tree and RefreshComponent turns it into OnCreate,
 * OnEnable or OnDisable, filling the update lists and the start queue. RunPendingStarts empties
 * that queue, and the update passes skip what has not started. Destroy only queues; FlushDestroyed
 * does the removal. Callbacks may change the tree at nearly any point, so flags are set before
 * each call, loops go by index and queues are swapped out before they are walked.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/TypeRegistry.h"

Scene::Scene() : m_root(std::make_unique<Node>("<root>")) {
    m_root->m_scene = this;
    // The root is set active by hand because RefreshActive skips it, and every other node's state
    // derives from its parent's.
    m_root->m_activeInHierarchy = true;
    m_pendingStart.reserve(256);
    m_startBatch.reserve(256);
    m_destroyQueue.reserve(256);
    m_destroyBatch.reserve(256);
}

Scene::~Scene() {
    // Components may look at the scene while they go; take them down in order.
    while (m_root->ChildCount() > 0) DestroyNodeNow(m_root->Child(m_root->ChildCount() - 1));
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(std::move(name));
    Node* raw = node.get();
    (parent ? parent : m_root.get())->AttachChild(std::move(node));
    return raw;
}

void Scene::Adopt(std::vector<std::unique_ptr<Node>> nodes) {
    std::vector<Node*> added;
    added.reserve(nodes.size());
    for (auto& n : nodes) {
        // Cleared so that RefreshActive below sees a change and wakes the node.
        n->m_activeInHierarchy = false;
        n->m_parent = m_root.get();
        n->TouchTransform();
        n->SetSceneRecursive(this);
        added.push_back(n.get());
        m_root->m_children.push_back(std::move(n));
    }
    // A second pass, so that the first node's callbacks already find all its siblings in the tree.
    for (Node* n : added) RefreshActive(n);
}

void Scene::RefreshActive(Node* n) {
    if (n == m_root.get()) return;
    // The node's own flag is not enough: under an inactive parent it stays asleep until that
    // parent wakes.
    const bool want = n->m_activeSelf && n->m_parent && n->m_parent->m_activeInHierarchy && n->m_scene == this;
    if (want == n->m_activeInHierarchy) return;
    n->m_activeInHierarchy = want;
    // A callback may flip this node back; then the nested change has already
    // brought the rest of the subtree to the new state.
    for (size_t i = 0; i < n->m_components.size(); ++i) {
        if (n->m_activeInHierarchy != want) return;
        RefreshComponent(n->m_components[i].get());
    }
    for (size_t i = 0; i < n->m_children.size(); ++i) {
        if (n->m_activeInHierarchy != want) return;
        RefreshActive(n->m_children[i].get());
    }
}

void Scene::RefreshComponent(Component* c) {
    Node* n = c->m_node;
    if (c->m_removed || n->m_scene != this) return;
    if (n->m_activeInHierarchy && !c->m_created) {
        // Set before the call, so a refresh nested in OnCreate does not create it again. A
        // disabled component on an active node is created too, just not enabled.
        c->m_created = true;
        c->OnCreate();
    }
    // Worked out after OnCreate, which may have disabled the component or put its node to sleep.
    const bool want = n->m_activeInHierarchy && c->m_enabled && !c->m_removed;
    if (want && !c->m_live) {
        c->m_live = true;
        AddLive(c);
        c->OnEnable();
        // OnEnable may have switched it off again, and one that has started once is not started a
        // second time.
        if (c->m_live && !c->m_started) m_pendingStart.emplace_back(c);
    } else if (!want && c->m_live) {
        c->m_live = false;
        RemoveLive(c);
        c->OnDisable();
    }
}

void Scene::AddLive(Component* c) {
    if (c->m_wantsUpdate) m_updates.Add(c);
    if (c->m_wantsFixedUpdate) m_fixedUpdates.Add(c);
}

void Scene::RemoveLive(Component* c) {
    // Both lists are asked whatever the flags say, since those can have changed since AddLive.
    m_updates.Remove(c);
    m_fixedUpdates.Remove(c);
}

void Scene::RunPendingStarts() {
    // Starting may enable more components; they start in the same pass.
    while (!m_pendingStart.empty()) {
        // OnStart may queue more components, which would upset a walk over the same vector. The
        // swap also lets both vectors keep their capacity.
        m_startBatch.swap(m_pendingStart);
        for (auto& ref : m_startBatch) {
            // Null if the component has died since it was queued. One enabled, disabled and
            // enabled again is queued twice, and the second entry falls to the m_started check.
            Component* c = ref.Get();
            if (!c || c->m_started || !c->m_live) continue;  // a later enable queues it again
            c->m_started = true;
            c->OnStart();
        }
        m_startBatch.clear();
    }
}

void Scene::FixedUpdateAll() {
    m_fixedUpdates.Run([](Component* c) {
        // One still waiting for OnStart is passed over with true. After a call the flag is read
        // afresh, as OnFixedUpdate may have changed it.
        if (!c->m_started) return true;
        c->OnFixedUpdate();
        return c->m_wantsFixedUpdate;
    });
}

void Scene::UpdateAll() {
    m_updates.Run([](Component* c) {
        if (!c->m_started) return true;
        c->OnUpdate();
        return c->m_wantsUpdate;
    });
}

template <class F>
void Scene::ForEachCreated(F&& f) {
    // Collect first: a handler may change the tree.
    std::vector<Ref<Component>> all;
    struct Walk {
        // Takes in sleeping and disabled components as well, as long as they were created once.
        // The Refs turn null for those an earlier handler destroys.
        static void Run(Node* n, std::vector<Ref<Component>>& out) {
            for (auto& c : n->m_components)
                if (c->m_created && !c->m_removed) out.emplace_back(c.get());
            for (auto& ch : n->m_children) Walk::Run(ch.get(), out);
        }
    };
    Walk::Run(m_root.get(), all);
    for (auto& r : all)
        if (Component* c = r.Get()) f(c);
}

void Scene::BroadcastPause() { ForEachCreated([](Component* c) { c->OnAppPause(); }); }
void Scene::BroadcastResume() { ForEachCreated([](Component* c) { c->OnAppResume(); }); }
void Scene::BroadcastQuit() { ForEachCreated([](Component* c) { c->OnAppQuit(); }); }

void Scene::Destroy(Node* node) {
    // The flag keeps a node from being queued twice. It stays in the tree, and goes on running,
    // until FlushDestroyed.
    if (!node || node == m_root.get() || node->m_destroying) return;
    node->m_destroying = true;
    m_destroyQueue.push_back(node->Life());
}

void Scene::Destroy(Component* c) {
    if (!c || c->m_destroying) return;
    c->m_destroying = true;
    m_destroyQueue.push_back(c->Life());
}

void Scene::FlushDestroyed() {
    // OnDisable and OnDestroy may queue further objects, which the next round takes, so the queue
    // is empty on return.
    while (!m_destroyQueue.empty()) {
        m_destroyBatch.swap(m_destroyQueue);
        for (auto& life : m_destroyBatch) {
            Object* o = life->object;
            if (!o) continue;  // already gone with its parent
            if (auto* n = dynamic_cast<Node*>(o))
                DestroyNodeNow(n);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
        m_destroyBatch.clear();
    }
}

// Runs over the whole subtree before any OnDestroy, so no component is destroyed while another in
// the subtree is still live.
void Scene::DisableTree(Node* n) {
    for (size_t i = 0; i < n->m_components.size(); ++i) {
        Component* c = n->m_components[i].get();
        if (c->m_live) {
            c->m_live = false;
            RemoveLive(c);
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < n->m_children.size(); ++i) DisableTree(n->m_children[i].get());
}

void Scene::DestroyTreeCallbacks(Node* n) {
    for (size_t i = 0; i < n->m_components.size(); ++i) {
        Component* c = n->m_components[i].get();
        if (c->m_removed) continue;
        // Marked before the call: RefreshComponent then leaves it alone, so OnDestroy cannot bring
        // it back to life. One that was never created gets no OnDestroy.
        c->m_removed = true;
        if (c->m_created) c->OnDestroy();
    }
    for (size_t i = 0; i < n->m_children.size(); ++i) DestroyTreeCallbacks(n->m_children[i].get());
}

void Scene::DestroyNodeNow(Node* n) {
    n->m_destroying = true;
    DisableTree(n);
    DestroyTreeCallbacks(n);
    if (Node* parent = n->m_parent) {
        // Detached only after the callbacks, which can still reach the parent and the siblings.
        std::unique_ptr<Node> owned = parent->DetachChild(n);
        owned.reset();
    }
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->m_live) {
        c->m_live = false;
        RemoveLive(c);
        c->OnDisable();
    }
    if (!c->m_removed) {
        c->m_removed = true;
        if (c->m_created) c->OnDestroy();
    }
    Node* n = c->m_node;
    // Looked up only now, because the callbacks may have added or removed components and shifted
    // its place.
    auto it = std::find_if(n->m_components.begin(), n->m_components.end(), [&](const auto& p) { return p.get() == c; });
    if (it != n->m_components.end()) n->m_components.erase(it);
}

void Scene::KeepOnReload(Node* node) {
    if (!node) return;
    // UnloadAll checks the mark on top-level nodes only, so a nested node has to move up or it
    // would go with its parent.
    if (node->m_parent != m_root.get()) node->SetParent(nullptr, true);
    node->m_keepOnReload = true;
}

void Scene::UnloadAll() {
    for (size_t i = m_root->m_children.size(); i-- > 0;) {
        // Callbacks can take siblings away too: if the list shrinks from 5 to 2 while i is 4, then
        // 3 and 2 are skipped and the walk goes on at 1.
        if (i >= m_root->m_children.size()) continue;
        Node* n = m_root->m_children[i].get();
        if (!n->m_keepOnReload) DestroyNodeNow(n);
    }
    FlushDestroyed();
}

static Node* FindRecursive(const Node& n, bool (*match)(const Node&, std::string_view), std::string_view key) {
    // Depth first, a node before its children. An inactive node hides its whole subtree, and the
    // starting node itself is not matched.
    for (size_t i = 0; i < n.ChildCount(); ++i) {
        const Node* c = n.Child(i);
        if (!c->ActiveInHierarchy()) continue;
        if (match(*c, key)) return const_cast<Node*>(c);
        if (Node* found = FindRecursive(*c, match, key)) return found;
    }
    return nullptr;
}

Node* Scene::FindByName(std::string_view name) const {
    return FindRecursive(*m_root, [](const Node& n, std::string_view k) { return n.Name() == k; }, name);
}

Node* Scene::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    Node* n = m_root->Find(path);
    // The root is internal, so a path that ends on it counts as not found.
    return n == m_root.get() ? nullptr : n;
}

Node* Scene::FindWithTag(std::string_view tag) const {
    return FindRecursive(*m_root, [](const Node& n, std::string_view k) { return n.Tag() == k; }, tag);
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const {
    struct Walk {
        static void Run(const Node& n, std::string_view t, std::vector<Node*>& o) {
            for (size_t i = 0; i < n.ChildCount(); ++i) {
                Node* c = n.Child(i);
                if (!c->ActiveInHierarchy()) continue;
                // Adds to what `out` already holds, and goes on below a match.
                if (c->Tag() == t) o.push_back(c);
                Run(*c, t, o);
            }
        }
    };
    Walk::Run(*m_root, tag, out);
}

// Copies.

static std::unique_ptr<Node> CloneRecursive(const Node& src, RemapTable& map, std::vector<Component*>& copies) {
    // The copy grows outside any scene, so nothing in it wakes while its fields still refer to the
    // template.
    auto dst = std::make_unique<Node>(src.Name());
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    dst->SetActive(src.ActiveSelf());
    dst->SetLocalPosition(src.LocalPosition());
    dst->SetLocalRotation(src.LocalRotation());
    dst->SetLocalScale(src.LocalScale());
    map[&src] = dst.get();
    for (size_t i = 0; i < src.ComponentCount(); ++i) {
        const Component* c = src.ComponentAt(i);
        // A component queued for destruction is left out, so the map has no entry for it.
        if (c->IsDestroying()) continue;
        const TypeInfo& info = TypeRegistry::Instance().Of(*c);
        if (!info.clone) {
            std::fprintf(stderr, "copy of \"%s\": component %s cannot be copied; left out\n", src.Path().c_str(),
                         info.name.c_str());
            continue;
        }
        Component* copy = dst->AddComponent(info.clone(*c));
        map[c] = copy;
        copies.push_back(copy);
    }
    for (size_t i = 0; i < src.ChildCount(); ++i) {
        dst->AddChild(CloneRecursive(*src.Child(i), map, copies));
    }
    return dst;
}

std::unique_ptr<Node> Scene::CloneTree(const Node& tmpl) {
    RemapTable map;
    std::vector<Component*> copies;
    auto root = CloneRecursive(tmpl, map, copies);
    // Has to wait for the full map: a component on the first child may refer to the second child,
    // which was not copied yet when the first was.
    for (Component* c : copies) {
        const TypeInfo& info = TypeRegistry::Instance().Of(*c);
        info.ForEachField([&](const FieldInfo& f) { f.remap(*c, map); });
    }
    return root;
}

Node* Scene::Instantiate(const Node& tmpl, Node* parent) {
    std::unique_ptr<Node> copy = CloneTree(tmpl);
    Node* raw = copy.get();
    (parent ? parent : m_root.get())->AttachChild(std::move(copy));
    return raw;
}

Node* Scene::Instantiate(const Node& tmpl, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    std::unique_ptr<Node> copy = CloneTree(tmpl);
    Node* raw = copy.get();
    // Place it before it wakes, so its components start where it stands.
    const bool active = raw->ActiveSelf();
    // With its own flag off the node cannot count as active when attached. The world pose needs
    // the parent in place, so it is set after attaching, and SetActive then restores the
    // template's flag.
    raw->m_activeSelf = false;
    Node* p = parent ? parent : m_root.get();
    p->AttachChild(std::move(copy));
    raw->SetPosition(position);
    raw->SetRotation(rotation);
    raw->SetActive(active);
    return raw;
}
