/*
 * Parses a prefab file in a background job, builds the meshes written inline in it and the
 * triangle trees static colliders need, then hands both to SceneLoader when the prefab is built.
 * The job writes m_meshes and m_trees without a lock, so Build waits for it before reading them.
 */
#include "platform/scene/PrefabPrep.h"

#include "platform/app/BackgroundJob.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"

using nlohmann::json;

PrefabPrep::PrefabPrep(std::string path) : m_path(std::move(path)) {
    m_job = std::make_unique<BackgroundJob>([this] { Work(); });
}

// Defined here because the unique_ptr needs the full BackgroundJob type to delete it.
PrefabPrep::~PrefabPrep() = default;

bool PrefabPrep::Ready() const { return m_job->Done(); }

namespace {

bool HasComponent(const json& components, const char* type) {
    for (const json& c : components)
        if (c.is_object() && c.value("type", "") == type) return true;
    return false;
}

// The inline meshes of a node and of the nodes under it; `trees` for those
// a static mesh collider on the same node stands on.
void Collect(const json& node, std::vector<std::pair<const json*, bool>>& meshes) {
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        bool triangles = false;
        for (const json& c : *it)
            if (c.is_object() && c.value("type", "") == "MeshCollider" && !c.value("m_convex", false)) triangles = true;
        // A RigidBody on the same node rules the tree out, whatever the collider says. A missing
        // m_convex counted as not convex above.
        triangles = triangles && !HasComponent(*it, "RigidBody");
        for (const json& c : *it) {
            if (!c.is_object() || c.value("type", "") != "MeshFilter") continue;
            auto mesh = c.find("m_mesh");
            if (mesh != c.end() && mesh->is_object() && !MeshLibrary::PlacesFiles(*mesh))
                meshes.emplace_back(&*mesh, triangles);
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const json& child : *it) Collect(child, meshes);
}

}  // namespace

void PrefabPrep::Work() {
    try {
        const json doc = ParseJsonText(ReadTextFile(m_path), m_path);
        if (!doc.is_object() || !doc.contains("root")) return;
        // The pointers lead into `doc`, which has to outlive the loop below.
        std::vector<std::pair<const json*, bool>> meshes;
        Collect(doc["root"], meshes);
        for (const auto& [description, triangles] : meshes) {
            MeshHandle mesh = MeshLibrary::Build(*description, "inline");
            // nlohmann::json sorts object keys, so equal descriptions dump to the same key however
            // the file orders them.
            m_meshes.emplace(description->dump(), mesh);
            if (!triangles) continue;
            if (auto tree = MeshShapeCache::MakeTriangles(mesh)) m_trees.push_back(std::move(tree));
        }
    } catch (const std::exception&) {
        // The build meets the same problem and names it.
        m_meshes.clear();
        // Both go, so that Build never works from a half-filled set.
        m_trees.clear();
    }
}

std::unique_ptr<Node> PrefabPrep::Build(TemplateStore& templates) {
    m_job->Wait();
    for (const auto& tree : m_trees) MeshShapeCache::Share(tree);
    // Stays in scope until BuildPrefab has returned, so the prepared meshes are on offer for the
    // whole build.
    MeshLibrary::UsePrepared use(m_meshes);
    return SceneLoader(templates).BuildPrefab(m_path);
}
