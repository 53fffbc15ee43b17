/*
 * Replaces groups of still, same-looking meshes under a root by one mesh each. MergePlain has
 * Gather collect the candidates with their transforms to the root, sorts them by position, then
 * groups those that SameLook finds equal. Append bakes each group's vertices into the root's
 * space, so the new node needs no transform of its own. The source renderers are switched off only
 * after their look has been copied.
 */
#include "platform/render/MeshMerge.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace {

struct Plain {
    MeshRenderer* renderer;
    const MeshData* mesh;
    glm::mat4 toRoot;  // the node's transform in the root's space
};

// Exactly two components, the filter and the renderer, rule out a node with anything else
// attached. A missing material counts as opaque; otherwise alpha must be at least 0.999, the limit
// at which MeshPass stops blending.
bool PlainNode(const Node& n) {
    if (n.ChildCount() != 0 || n.ComponentCount() != 2) return false;
    const auto* filter = n.GetComponent<MeshFilter>();
    const auto* renderer = n.GetComponent<MeshRenderer>();
    if (!filter || !filter->Mesh() || !renderer || !renderer->IsEnabled()) return false;
    const Material* m = renderer->m_material.get();
    return !m || (m->shader == "lit" && m->color().w >= 0.999f);
}

// Descends only through active nodes without components. A child that has components but isn't
// plain ends the search there, so its whole subtree stays unmerged.
void Gather(Node& n, const glm::mat4& toRoot, std::vector<Plain>& out) {
    for (size_t i = 0; i < n.ChildCount(); ++i) {
        Node& child = *n.Child(i);
        if (!child.ActiveSelf()) continue;
        const glm::mat4 m = toRoot * child.LocalMatrix();
        if (PlainNode(child)) {
            out.push_back({child.GetComponent<MeshRenderer>(), child.GetComponent<MeshFilter>()->Mesh(), m});
        } else if (child.ComponentCount() == 0) {
            Gather(child, m, out);
        }
    }
}

bool SameMaterial(const Material* a, const Material* b) {
    // A null material compares as a default-built one, so the two can share a group.
    static const Material plain;
    if (!a) a = &plain;
    if (!b) b = &plain;
    return a->shader == b->shader && a->mainTexture == b->mainTexture && a->Colors() == b->Colors() &&
           a->Floats() == b->Floats();
}

bool SameLook(const MeshRenderer& a, const MeshRenderer& b) {
    return a.m_receiveFog == b.m_receiveFog && a.m_doubleSided == b.m_doubleSided && a.GetNode()->Layer() == b.GetNode()->Layer() &&
           SameMaterial(a.m_material.get(), b.m_material.get());
}

void Append(const Plain& p, MeshData& out) {
    const MeshData& in = *p.mesh;
    // Source indices count from zero, so they are shifted by the vertices already there: with 24
    // present, index 3 becomes 27. Read it before the positions are added.
    const auto base = static_cast<uint32_t>(out.positions.size());
    for (const glm::vec3& v : in.positions) out.positions.push_back(glm::vec3(p.toRoot * glm::vec4(v, 1.0f)));
    // White fills in for a mesh without colours, keeping one colour per position in the merged
    // mesh.
    for (size_t i = 0; i < in.positions.size(); ++i) out.colors.push_back(in.colors.empty() ? glm::vec4(1.0f) : in.colors[i]);
    // A mirroring transform turns the faces round: their order is turned back.
    const bool mirrored = glm::determinant(glm::mat3(p.toRoot)) < 0.0f;
    for (size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        out.indices.push_back(base + in.indices[i]);
        out.indices.push_back(base + in.indices[mirrored ? i + 2 : i + 1]);
        out.indices.push_back(base + in.indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace

size_t MeshMerge::MergePlain(Node& root) {
    std::vector<Plain> plain;
    Gather(root, glm::mat4(1.0f), plain);
    // Along the course (z), then across: neighbours share a run of triangles.
    std::stable_sort(plain.begin(), plain.end(), [](const Plain& a, const Plain& b) {
        // Meshes level in both z and x keep their tree order, as the sort is stable.
        return a.toRoot[3].z != b.toRoot[3].z ? a.toRoot[3].z < b.toRoot[3].z : a.toRoot[3].x < b.toRoot[3].x;
    });
    size_t merged = 0;
    std::vector<bool> taken(plain.size(), false);
    for (size_t first = 0; first < plain.size(); ++first) {
        if (taken[first]) continue;
        std::vector<size_t> group;
        for (size_t i = first; i < plain.size(); ++i)
            if (!taken[i] && SameLook(*plain[first].renderer, *plain[i].renderer)) group.push_back(i);
        // Marked even when the group proves too small, so its members aren't tried again and keep
        // their own renderers on.
        for (size_t i : group) taken[i] = true;
        if (group.size() < Fewest) continue;
        auto mesh = std::make_shared<MeshData>();
        mesh->name = "merged";
        for (size_t i : group) Append(plain[i], *mesh);
        mesh->ComputeBounds();
        const MeshRenderer& look = *plain[first].renderer;
        auto node = std::make_unique<Node>("Merged");
        node->SetLayer(look.GetNode()->Layer());
        node->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* renderer = node->AddComponent<MeshRenderer>();
        // The merged renderer gets its own copy of the material, not a share in the first mesh's.
        renderer->m_material = look.m_material ? std::make_shared<Material>(*look.m_material) : nullptr;
        renderer->m_receiveFog = look.m_receiveFog;
        renderer->m_doubleSided = look.m_doubleSided;
        root.AddChild(std::move(node));
        for (size_t i : group) plain[i].renderer->SetEnabled(false);
        merged += group.size();
    }
    return merged;
}
