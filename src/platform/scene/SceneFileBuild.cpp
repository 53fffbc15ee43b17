/*
 * Turns the parsed JSON of a scene or prefab into a tree of nodes with their components. BuildNode
 * makes or clones a node and ApplyNodeKeys fills it, calling BuildNode again for the children,
 * while ReadFields hands component values to the registered readers. A reader that meets a
 * reference calls DeferNode, which copies the current node path, field and component from the
 * members ReadFields has just set. The caller runs ResolveAll once the last node is built, since a
 * path may name a node that comes later, and CheckRequired after that. Problems leave as a
 * DataError through Error.
 */
#include "platform/scene/SceneFileBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/MathUtil.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tags.h"
#include "platform/scene/TemplateStore.h"
#include "platform/scene/TypeRegistry.h"

using nlohmann::json;

namespace {

// Every node deeper than this is an error: the loader, copies and the scene
// walk trees by recursion.
constexpr int kMaxNodeDepth = 32;
// Prefabs that hold copies of prefabs multiply: without a bound a few small
// files make millions of nodes (and run out of memory after minutes).
constexpr size_t kMaxNodes = 200000;
// Positions and scales beyond these are mistakes, and would overflow the physics.
constexpr float kMaxPosition = 100000.0f;
constexpr float kMaxScale = 10000.0f;

// Counts levels, the node itself included: a leaf gives 1, a node with one leaf child gives 2.
int Height(const Node& n) {
    int h = 0;
    for (size_t i = 0; i < n.ChildCount(); ++i) h = std::max(h, Height(*n.Child(i)));
    return h + 1;
}

size_t CountNodes(const Node& n) {
    size_t count = 1;
    for (size_t i = 0; i < n.ChildCount(); ++i) count += CountNodes(*n.Child(i));
    return count;
}

bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// A top-level name gets no leading slash, because a path starting with "/" has its own meaning in
// Lookup.
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

void SceneFileBuild::Error(const std::string& nodePath, const std::string& field, const std::string& what) const {
    // Names come from the file: a long one is cut, as values are.
    std::string msg = m_file;
    if (!nodePath.empty()) msg += ": node \"" + CutText(nodePath, 200) + "\"";
    if (!field.empty()) msg += (nodePath.empty() ? ": field \"" : ", field \"") + CutText(field, 120) + "\"";
    throw DataError(msg + ": " + what);
}

// Called before the nodes are made, so the limit stops the build before the memory is spent.
// Exactly kMaxNodes is still allowed: with 199990 made, 10 more pass and 11 throw.
void SceneFileBuild::CountMade(size_t nodes, const std::string& path, const char* field, bool coming) {
    if (m_nodes + nodes > kMaxNodes)
        Error(path, field, "the file would make more than " + std::to_string(kMaxNodes) + " nodes, prefab copies included");
    // A look-ahead leaves the total alone, since BuildNode counts each copy again when it makes
    // it.
    if (!coming) m_nodes += nodes;
}

// Looks at direct children only; deeper ones are counted when ApplyNodeKeys reaches their own
// parent. Ten copies of a prefab with 30000 nodes give 300000, which the caller then refuses.
size_t SceneFileBuild::PrefabCopies(const json& children) {
    size_t nodes = 0;
    for (const auto& c : children) {
        // Malformed entries are passed over, because BuildNode reports them with a better path.
        if (!c.is_object() || !c.contains("prefab") || !c["prefab"].is_string()) continue;
        try {
            nodes += CountNodes(m_templates.Get(c["prefab"].get<std::string>()));
        } catch (const DataError&) {
            // Said where the copy is made, with its own node's path.
        }
    }
    return nodes;
}

// Reads only the fields that are present, so with an override the others keep what the prefab copy
// holds. `label` is the type name, and makes messages say "Type.field".
void SceneFileBuild::ReadFields(Component& c, const TypeInfo& info, const json& j, const std::string& path,
                           const std::string& label) {
    for (const auto& [key, value] : j.items()) {
        if (key == "type" || key == "enabled" || IsComment(key)) continue;  // "enabled" is every component's, read below
        const FieldInfo* field = info.FindField(key);
        const std::string fieldLabel = label + "." + key;
        if (!field) Error(path, fieldLabel, "unknown field of " + info.name);
        // Set before the read, because DeferNode copies these members while the reader runs.
        m_nodePath = path;
        m_field = fieldLabel;
        m_component = &c;
        m_fieldInfo = field;
        // A second read happens when an override hits a component that the same node's
        // "components" or "children" added. The old entries must go before the read, which may add
        // new ones for the same component and field.
        std::erase_if(m_deferred, [&](const Deferred& d) { return d.component == &c && d.fieldInfo == field; });
        try {
            field->read(c, value, *this);
        } catch (const DataError& e) {
            // The reader's message knows neither file nor node, so it is wrapped with both.
            Error(path, fieldLabel, e.what());
        }
    }
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean()) Error(path, label + ".enabled", "expected true or false");
        c.SetEnabled(j["enabled"].get<bool>());
    }
}

// Messages use "components[i]" until the type is known, and the type name from then on. The order
// of the list matters to overrides, which take the first component that matches.
void SceneFileBuild::AddComponents(Node& node, const json& list, const std::string& path) {
    if (!list.is_array()) Error(path, "components", "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            Error(path, where, "expected an object with a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
        if (!info) Error(path, where + ".type", "unknown component \"" + typeName + "\"");
        // A registered type without `create` can still be named in an override, where it matches
        // components derived from it.
        if (!info->create) Error(path, where + ".type", "component \"" + typeName + "\" cannot be placed in data");
        Component* c = node.AddComponent(info->create());
        ReadFields(*c, *info, cj, path, typeName);
    }
}

// Climbs from each component's own type through its bases, so a base type's name finds a derived
// component. The first match in component order wins, so a second component of the same type is
// out of an override's reach.
static Component* FindComponentByType(Node& node, const TypeInfo& wanted) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        for (const TypeInfo* t = &TypeRegistry::Instance().Of(*c); t; t = t->base)
            if (t == &wanted) return c;
    }
    return nullptr;
}

void SceneFileBuild::ApplyOverrides(Node& instance, const json& overrides, const std::string& path) {
    if (!overrides.is_object()) Error(path, "override", "expected {\"child/path\": {\"Type\": {field: value}}}");
    for (const auto& [childPath, perType] : overrides.items()) {
        if (IsComment(childPath)) continue;
        // An empty path means the root of the instance itself.
        Node* target = childPath.empty() ? &instance : instance.Find(childPath);
        const std::string targetPath = childPath.empty() ? path : Join(path, childPath);
        if (!target) Error(path, "override", "the prefab has no child \"" + childPath + "\"");
        if (!perType.is_object()) Error(targetPath, "override", "expected {\"Type\": {field: value}}");
        for (const auto& [typeName, fields] : perType.items()) {
            if (IsComment(typeName)) continue;
            const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
            if (!info) Error(targetPath, "override." + typeName, "unknown component \"" + typeName + "\"");
            Component* c = FindComponentByType(*target, *info);
            if (!c) Error(targetPath, "override." + typeName, "the node has no component " + typeName);
            if (!fields.is_object()) Error(targetPath, "override." + typeName, "expected {field: value}");
            ReadFields(*c, *info, fields, targetPath, typeName);
        }
    }
}

// Touches only what the JSON mentions, so an instance keeps the template's other values. The keys
// are checked first, before any of them changes the node.
void SceneFileBuild::ApplyNodeKeys(Node& node, const json& j, const std::string& path, bool isInstance, int depth) {
    static const char* known[] = {"name",   "tag",        "layer",    "active", "position", "rotation",
                                  "scale",  "components", "children", "prefab", "override"};
    for (const auto& [key, value] : j.items()) {
        if (IsComment(key)) continue;
        const std::string& name = key;  // the browser build's clang 14 captures no structured binding
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return name == k; }) == std::end(known))
            Error(path, key, "unknown key of a node");
        if (key == "override" && !isInstance) Error(path, key, "only an instance of a prefab can override");
    }
    m_nodePath = path;
    try {
        if (j.contains("tag")) {
            detail::Expect(j["tag"].is_string(), "a string", j["tag"]);
            const std::string tag = j["tag"].get<std::string>();
            // With no tags declared, IsDeclared accepts any tag and this does not fail.
            if (!Tags::IsDeclared(tag)) FieldReader::Fail("unknown tag " + BriefJson(j["tag"]) + " (the project settings declare the tags)");
            node.SetTag(tag);
        }
    } catch (const DataError& e) {
        Error(path, "tag", e.what());
    }
    if (j.contains("layer")) {
        const json& l = j["layer"];
        // Stays -1 for booleans, fractions, negative numbers and numbers too large, so that the
        // one check below refuses them all.
        int layer = -1;
        if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        else if (l.is_number_integer() && l.is_number_unsigned() && l.get<uint64_t>() < Layers::Count) layer = l.get<int>();
        if (layer < 0 || layer >= Layers::Count) Error(path, "layer", "unknown layer " + l.dump());
        node.SetLayer(layer);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) Error(path, "active", "expected true or false");
        node.SetActive(j["active"].get<bool>());
    }
    // The codecs need a FieldReader, but a position, rotation or scale has no reference to
    // resolve, so nothing read through this one reaches m_deferred.
    struct NoRefs final : FieldReader {
        void DeferNode(std::string, std::function<void(Node*)>) override {}
    } noRefs;
    try {
        if (j.contains("position")) {
            glm::vec3 p;
            FieldCodec<glm::vec3>::Read(p, j["position"], noRefs);
            // Each axis is checked alone and the limit itself is allowed: 100000 passes, -100000.5
            // fails. The value is relative to the parent, so nested nodes can add up to more.
            for (int i = 0; i < 3; ++i)
                if (std::fabs(p[i]) > kMaxPosition)
                    FieldReader::Fail(BriefJson(j["position"]) + " is out of range (at most " + BriefJson(kMaxPosition) +
                                      " units from the parent)");
            node.SetLocalPosition(p);
        }
    } catch (const DataError& e) {
        Error(path, "position", e.what());
    }
    try {
        if (j.contains("rotation")) {
            glm::quat q;
            FieldCodec<glm::quat>::Read(q, j["rotation"], noRefs);
            node.SetLocalRotation(q);
        }
    } catch (const DataError& e) {
        Error(path, "rotation", e.what());
    }
    try {
        if (j.contains("scale")) {
            glm::vec3 s;
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (j["scale"].is_number())
                s = glm::vec3(detail::ToFloat(j["scale"], "a number"));
            else
                FieldCodec<glm::vec3>::Read(s, j["scale"], noRefs);
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            for (int i = 0; i < 3; ++i)
                if (!(s[i] > 0.0f && s[i] <= kMaxScale))
                    FieldReader::Fail(BriefJson(j["scale"]) + " is not a usable scale (above 0, at most " +
                                      BriefJson(kMaxScale) + ")");
            node.SetLocalScale(s);
        }
    } catch (const DataError& e) {
        Error(path, "scale", e.what());
    }
    if (j.contains("components")) AddComponents(node, j["components"], path);
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array()) Error(path, "children", "expected a list of nodes");
        // Must come before the loop, so that too many copies are refused before the first is
        // cloned.
        CountMade(PrefabCopies(ch), path, "children", true);
        for (const auto& c : ch) node.AddChild(BuildNode(c, path, depth + 1));
    }
    // Last, so that an override can also reach the components and children added just above.
    if (j.contains("override")) ApplyOverrides(node, j["override"], path);
}

// Returns the node with its whole subtree filled, though references wait for ResolveAll. Top-level
// nodes have depth 0. If anything throws, the unique_ptr frees what was built so far.
std::unique_ptr<Node> SceneFileBuild::BuildNode(const json& j, const std::string& parentPath, int depth) {
    if (!j.is_object()) Error(parentPath, "children", "expected a node object, found " + std::string(j.type_name()));
    std::string name = "Node";
    if (j.contains("name")) {
        if (!j["name"].is_string()) Error(parentPath, "name", "expected a string");
        name = j["name"].get<std::string>();
    }
    std::unique_ptr<Node> node;
    const bool isInstance = j.contains("prefab");
    if (isInstance) {
        if (!j["prefab"].is_string()) Error(Join(parentPath, name), "prefab", "expected a prefab file name");
        const std::string prefab = j["prefab"].get<std::string>();
        Node* tmpl = nullptr;
        try {
            tmpl = &m_templates.Get(prefab);
        } catch (const DataError& e) {
            Error(Join(parentPath, name), "prefab", e.what());
        }
        // The copy's root sits at `depth`, so its lowest level is depth + Height: at depth 30 a
        // template of height 2 just fits in 32, and one of height 3 does not.
        if (depth + Height(*tmpl) > kMaxNodeDepth)
            Error(Join(parentPath, name), "prefab",
                  "its nodes would nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
        CountMade(CountNodes(*tmpl), Join(parentPath, name), "prefab");
        node = Scene::CloneTree(*tmpl);
        // Without a name of its own the instance takes the template's; errors raised before this
        // point call it "Node".
        if (!j.contains("name")) name = node->Name();
    } else {
        // The same rule for a single node, whose height is 1: depth 31 is the last that passes.
        if (depth + 1 > kMaxNodeDepth)
            Error(Join(parentPath, name), "children", "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
        CountMade(1, Join(parentPath, name), "children");
        node = std::make_unique<Node>();
    }
    node->SetName(name);
    ApplyNodeKeys(*node, j, Join(parentPath, name), isInstance, depth);
    return node;
}

// In a prefab, paths start below the root and leave out its name. In a scene they start with a
// top-level name, with or without a leading "/": "A/B/C" picks the top node "A" and asks it for
// "B/C".
Node* SceneFileBuild::Lookup(const std::string& rawPath, const std::vector<Node*>& tops, bool isPrefab) const {
    std::string path = rawPath;
    if (!path.empty() && path.front() == '/') {
        if (isPrefab) return nullptr;  // a template cannot point into a scene
        path.erase(0, 1);
    }
    if (isPrefab) {
        Node* root = tops.front();
        return (path.empty() || path == ".") ? root : root->Find(path);
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Node* top : tops)
        if (top->Name() == first) return slash == std::string::npos ? top : top->Find(path.substr(slash + 1));
    return nullptr;
}

// Errors use the path and field stored with each entry, since the members have moved on by now.
// `assign` must not defer anything: growing m_deferred would invalidate the loop.
void SceneFileBuild::ResolveAll(const std::vector<Node*>& tops, bool isPrefab) {
    for (auto& d : m_deferred) {
        Node* target = nullptr;
        // "@" names a template instead of a node: "@prefabs/x.json" gives the root that the store
        // holds for "prefabs/x.json".
        if (!d.path.empty() && d.path.front() == '@') {
            try {
                target = &m_templates.Get(d.path.substr(1));
            } catch (const DataError& e) {
                Error(d.nodePath, d.field, e.what());
            }
        } else {
            target = Lookup(d.path, tops, isPrefab);
        }
        if (!target) Error(d.nodePath, d.field, "reference \"" + d.path + "\" does not resolve");
        try {
            d.assign(target);
        } catch (const DataError& e) {
            Error(d.nodePath, d.field, e.what());
        }
    }
    m_deferred.clear();
}

// Needs ResolveAll to have run, or references still waiting would count as missing. It walks the
// whole subtree, nodes from prefab copies included, and stops at the first problem.
void SceneFileBuild::CheckRequired(const Node& node, const std::string& path) const {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& c = *node.ComponentAt(i);
        const TypeInfo& info = TypeRegistry::Instance().Of(c);
        info.ForEachField([&](const FieldInfo& f) {
            if (f.isMissing && f.isMissing(c))
                Error(path, info.name + "." + f.name, "a required reference is not set");
        });
        // Each type in the base chain may have its own check; the most derived runs first, and an
        // empty string means no complaint.
        for (const TypeInfo* t = &info; t; t = t->base)
            if (t->check)
                if (const std::string why = t->check(c); !why.empty()) Error(path, info.name, why);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) CheckRequired(*node.Child(i), Join(path, node.Child(i)->Name()));
}
