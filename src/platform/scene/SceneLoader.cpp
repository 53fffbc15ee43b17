/*
 * Reads JSON from a file or a string, checks its outermost keys and drives a SceneFileBuild over
 * the nodes inside. Each scene or prefab gets a build object of its own, so the node count and the
 * waiting references belong to one file. The order is fixed: build every node, resolve the
 * references, then, for scenes, check the required ones.
 */
#include "platform/scene/SceneLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/scene/DataError.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFileBuild.h"

using nlohmann::json;

std::string ReadTextStream(std::istream& in, const std::string& name, size_t maxBytes) {
    // In pieces, so that a stream without end (a device) stops at the limit.
    std::string text;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Checked after each piece, so the text can pass the limit by at most one buffer before
        // this throws.
        if (text.size() > maxBytes) throw DataError(name + ": larger than " + std::to_string(maxBytes) + " bytes");
    }
    // The end of the stream also sets the fail bit, so only the bad bit tells a real read error.
    if (in.bad()) throw DataError(name + ": cannot read the file");
    return text;
}

std::string ReadTextFile(const std::string& path, bool allowStreams, size_t maxBytes) {
    // A folder opens and reads as empty, and a FIFO blocks until someone writes.
    struct stat st {};
    // A failing stat is not reported here; opening the file then fails as a rule and gives the
    // reason.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw DataError(path + ": is a folder, not a file");
        if (!S_ISREG(st.st_mode) && !allowStreams) throw DataError(path + ": is not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot open the file (" + std::strerror(errno) + ")");
    return ReadTextStream(in, path, maxBytes);
}

json ParseJsonFile(const std::string& path) { return ParseJsonText(ReadTextFile(path), path); }

static bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

std::vector<std::unique_ptr<Node>> SceneLoader::Build(const std::string& file) {
    return BuildScene(ParseJsonFile(file), file);
}

std::vector<std::unique_ptr<Node>> SceneLoader::BuildText(const std::string& text, const std::string& name) {
    return BuildScene(ParseJsonText(text, name), name);
}

std::unique_ptr<Node> SceneLoader::BuildPrefabText(const std::string& text, const std::string& name) {
    return BuildPrefab(ParseJsonText(text, name), name);
}

std::vector<std::unique_ptr<Node>> SceneLoader::BuildScene(const json& j, const std::string& file) {
    SceneFileBuild build(file, m_templates);
    if (!j.is_object() || !j.contains("nodes") || !j["nodes"].is_array())
        build.Error("", "nodes", "a scene file is {\"nodes\": [...]}");
    for (const auto& [key, value] : j.items())
        if (key != "nodes" && !IsComment(key)) build.Error("", key, "unknown key of a scene file");
    if (j["nodes"].empty()) build.Error("", "nodes", "a scene needs at least one node");
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<Node*> tops;
    // `tops` borrows from `nodes`. The pointers stay valid as the vector grows, because only the
    // unique_ptrs move, not the nodes.
    for (const auto& n : j["nodes"]) {
        nodes.push_back(build.BuildNode(n, "", 0));
        tops.push_back(nodes.back().get());
    }
    // After the loop, because a reference may name a top-level node further down the list.
    build.ResolveAll(tops, false);
    // Only in a scene: a prefab may leave a reference for its instances to set
    // (and its copies, which are checked here, are what plays).
    for (Node* top : tops) build.CheckRequired(*top, top->Name());
    return nodes;
}

// The build finishes before Adopt is called, so a file with an error leaves the scene as it was.
void SceneLoader::LoadInto(Scene& scene, const std::string& file) { scene.Adopt(Build(file)); }

std::unique_ptr<Node> SceneLoader::BuildPrefab(const std::string& file) { return BuildPrefab(ParseJsonFile(file), file); }

std::unique_ptr<Node> SceneLoader::BuildPrefab(const json& j, const std::string& file) {
    SceneFileBuild build(file, m_templates);
    if (!j.is_object() || !j.contains("root")) build.Error("", "root", "a prefab file is {\"root\": node}");
    for (const auto& [key, value] : j.items())
        if (key != "root" && !IsComment(key)) build.Error("", key, "unknown key of a prefab file");
    std::unique_ptr<Node> root = build.BuildNode(j["root"], "", 0);
    // The root is the only top node, and Lookup starts from it.
    build.ResolveAll({root.get()}, true);
    return root;
}
