#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/MeshShapeCache.h"

class Node;

// Template nodes loaded from prefab files; never part of the scene, never
// awake. A template keeps the triangle trees of its static mesh colliders, as
// it keeps its meshes: its copies in one stage and the next share them.
class TemplateStore {
public:
    TemplateStore();
    ~TemplateStore();
    // The template of a prefab file (relative to the assets directory),
    // loaded on first use. Throws DataError when it does not load.
    Node& Get(const std::string& file);
    bool Has(const std::string& file) const { return m_templates.count(file) != 0; }
    void SetAssetsDir(std::string dir) { m_assetsDir = std::move(dir); }
    const std::string& AssetsDir() const { return m_assetsDir; }
    void Clear();

private:
    std::unique_ptr<Node> m_holder;  // inactive parent of every template
    std::map<std::string, Node*> m_templates;
    std::vector<std::shared_ptr<MeshShapeCache::Triangles>> m_trees;
    std::vector<std::string> m_loading;  // to catch a prefab that contains itself
    std::string m_assetsDir = "assets";
};
