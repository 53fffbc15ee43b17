#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/TemplateStore.h"

class Node;
class Scene;

// Builds scenes and prefabs from JSON files:
//   scene:  {"nodes": [node, ...]}
//   prefab: {"root": node}
//   node:   {"name", "tag", "layer", "active", "position", "rotation", "scale",
//            "components": [{"type": "Name", field: value, ...}], "children": [node, ...]}
//   or an instance of a prefab: {"prefab": "prefabs/x.json", node keys to override,
//            "override": {"child/path": {"Type": {field: value}}}}
// Keys starting with "//" are comments. Any problem stops the load with a
// DataError naming the file, the node path and the field: among them a file
// nested deeper than 64 levels of JSON, nodes deeper than 32 levels or more
// than 200000 of them in a file (prefab copies included), a number that does not fit its field, a position more
// than 100000 units from its parent, a scale not above 0 or above 10000, a
// scene without nodes, and a reference registered as required left null.
class SceneLoader {
public:
    explicit SceneLoader(TemplateStore& templates) : m_templates(templates) {}

    // Builds the file's top-level nodes and puts them in the scene.
    void LoadInto(Scene& scene, const std::string& file);
    // Builds the top-level nodes only (for tools and tests).
    std::vector<std::unique_ptr<Node>> Build(const std::string& file);
    // Builds a prefab's root node.
    std::unique_ptr<Node> BuildPrefab(const std::string& file);
    // The same from a file's text; `name` stands for the file in messages.
    std::vector<std::unique_ptr<Node>> BuildText(const std::string& text, const std::string& name);
    std::unique_ptr<Node> BuildPrefabText(const std::string& text, const std::string& name);

private:
    std::vector<std::unique_ptr<Node>> BuildScene(const nlohmann::json& j, const std::string& file);
    std::unique_ptr<Node> BuildPrefab(const nlohmann::json& j, const std::string& file);
    TemplateStore& m_templates;
};

// The text of a file, or a DataError naming it. A folder is an error, and so
// is a FIFO or a device unless `allowStreams` (an input script may be a pipe),
// and so is more than `maxBytes`.
std::string ReadTextFile(const std::string& path, bool allowStreams = false, size_t maxBytes = SIZE_MAX);
// The rest of a stream, at most `maxBytes` of it; `name` stands for it in messages.
std::string ReadTextStream(std::istream& in, const std::string& name, size_t maxBytes);
// A JSON data file, read as ParseJsonText does (JsonText.h).
nlohmann::json ParseJsonFile(const std::string& path);
