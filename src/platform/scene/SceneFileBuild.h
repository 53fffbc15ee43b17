#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/FieldCodec.h"

class Component;
class Node;
class TemplateStore;
struct FieldInfo;
class TypeInfo;

// One scene or prefab file being built (SceneLoader): its nodes, and the
// references to resolve once all exist.
class SceneFileBuild final : public FieldReader {
public:
    SceneFileBuild(std::string file, TemplateStore& templates) : m_file(std::move(file)), m_templates(templates) {}

    void DeferNode(std::string path, std::function<void(Node*)> assign) override {
        m_deferred.push_back({m_nodePath, m_field, std::move(path), std::move(assign), m_component, m_fieldInfo});
    }

    // `depth`: how many nodes are above it in the file, prefab copies included.
    std::unique_ptr<Node> BuildNode(const nlohmann::json& j, const std::string& parentPath, int depth);
    void ResolveAll(const std::vector<Node*>& tops, bool isPrefab);
    void CheckRequired(const Node& node, const std::string& path) const;

    [[noreturn]] void Error(const std::string& nodePath, const std::string& field, const std::string& what) const;

private:
    struct Deferred {
        std::string nodePath, field, path;
        std::function<void(Node*)> assign;
        // The field being read; reading it again drops what waits for the
        // old value, whose list elements may be gone.
        const Component* component;
        const FieldInfo* fieldInfo;
    };

    // Counts what the file makes; `coming` only looks ahead (copies about to
    // be made), so that ten copies of a big prefab stop before the first.
    void CountMade(size_t nodes, const std::string& path, const char* field, bool coming = false);
    // The nodes that the prefab copies among `children` hold.
    size_t PrefabCopies(const nlohmann::json& children);
    void ApplyNodeKeys(Node& node, const nlohmann::json& j, const std::string& path, bool isInstance, int depth);
    void AddComponents(Node& node, const nlohmann::json& list, const std::string& path);
    void ReadFields(Component& c, const TypeInfo& info, const nlohmann::json& j, const std::string& path, const std::string& label);
    void ApplyOverrides(Node& instance, const nlohmann::json& overrides, const std::string& path);
    Node* Lookup(const std::string& path, const std::vector<Node*>& tops, bool isPrefab) const;

    std::string m_file;
    TemplateStore& m_templates;
    std::vector<Deferred> m_deferred;
    size_t m_nodes = 0;  // made so far, prefab copies included
    std::string m_nodePath;  // context for deferred references
    std::string m_field;
    const Component* m_component = nullptr;
    const FieldInfo* m_fieldInfo = nullptr;
};
