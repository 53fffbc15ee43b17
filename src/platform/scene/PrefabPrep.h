#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/MeshShapeCache.h"
#include "platform/render/MeshLibrary.h"

class BackgroundJob;
class Node;
class TemplateStore;

// A prefab file made ready ahead of its build, beside the frames
// (BackgroundJob): the meshes it describes inline built, and the triangle
// trees of those that static mesh colliders use. Building it then leaves
// the file's parse (which is not kept: it weighs about as much as the
// ground's tree) and its nodes and components for the main thread.
class PrefabPrep {
public:
    // Starts on `path`, a full path.
    explicit PrefabPrep(std::string path);
    ~PrefabPrep();
    PrefabPrep(const PrefabPrep&) = delete;
    PrefabPrep& operator=(const PrefabPrep&) = delete;

    const std::string& Path() const { return m_path; }
    // Whether the work ahead is over (the build will not wait).
    bool Ready() const;
    // The prefab's root, as SceneLoader::BuildPrefab of the path builds it
    // (the same DataError for a file that does not load); waits for the work
    // ahead if need be. Once only.
    std::unique_ptr<Node> Build(TemplateStore& templates);
    // What the built colliders share and the cache only refers to, to keep
    // while the prefab's objects live.
    std::vector<std::shared_ptr<MeshShapeCache::Triangles>> TakeTrees() { return std::move(m_trees); }

private:
    void Work();

    std::string m_path;
    MeshLibrary::Prepared m_meshes;
    std::vector<std::shared_ptr<MeshShapeCache::Triangles>> m_trees;
    std::unique_ptr<BackgroundJob> m_job;  // last: goes first, while what it writes is still there
};
