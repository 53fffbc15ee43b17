/*
 * Finds the nearest drawn triangle along a ray, the node it belongs to and whether it was met from
 * behind. Gather takes a snapshot of the enabled renderers with their world boxes and inverse
 * matrices, and Cast tests the ray against that snapshot, so Gather comes first and again after
 * things move. Each mesh has a tree of boxes in its own space, which is kept from one Gather to
 * the next and shared by the nodes that use the mesh.
 */
#include "SceneRays.h"

#include <algorithm>
#include <array>

#include "platform/render/EnabledList.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace {

// Where the ray meets the box, if before `far`.
bool HitsBox(const glm::vec3& o, const glm::vec3& inv, const glm::vec3& lo, const glm::vec3& hi, float far) {
    // The ray parameters at which it crosses the two planes of each axis, sorted below so that the
    // ray's direction does not matter. A zero component of the direction gives an infinite `inv`,
    // which leaves that axis unbounded when the origin lies between its planes.
    const glm::vec3 a = (lo - o) * inv, b = (hi - o) * inv;
    const glm::vec3 t0 = glm::min(a, b), t1 = glm::max(a, b);
    // The ray is in the box while it is between all three pairs of planes. From the origin along
    // x, a box from (2,-1,-1) to (4,1,1) gives enter 2 and leave 4, a hit if `far` is at least 2.
    // The 0 drops boxes behind the origin.
    const float enter = std::max({t0.x, t0.y, t0.z, 0.0f}), leave = std::min({t1.x, t1.y, t1.z, far});
    return enter <= leave;
}

}  // namespace

// A binary tree of boxes over one mesh's triangles. Boxes refer to their children by index, and a
// leaf covers a run of `tris`, which building reorders to make such runs.
struct SceneRays::Tree {
    struct Box {
        glm::vec3 lo, hi;
        int first, count;  // a leaf: its triangles; else count < 0, first is the left child
        int right;
    };
    std::vector<std::array<glm::vec3, 3>> tris;
    std::vector<Box> boxes;

    explicit Tree(const MeshData& m) {
        // Leftover indices that do not fill a triangle are dropped: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            tris.push_back({m.positions[m.indices[i]], m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]});
        if (!tris.empty()) Build(0, static_cast<int>(tris.size()));
    }

    // Adds the box for a run of triangles, then its children, and returns its index. The first
    // call therefore puts the root at 0, where Cast starts.
    int Build(int first, int count) {
        const int at = static_cast<int>(boxes.size());
        boxes.push_back({glm::vec3(1e30f), glm::vec3(-1e30f), first, count, -1});
        glm::vec3 clo(1e30f), chi(-1e30f);
        for (int i = first; i < first + count; ++i)
            for (const glm::vec3& p : tris[static_cast<size_t>(i)]) {
                boxes[static_cast<size_t>(at)].lo = glm::min(boxes[static_cast<size_t>(at)].lo, p);
                boxes[static_cast<size_t>(at)].hi = glm::max(boxes[static_cast<size_t>(at)].hi, p);
            }
        if (count <= 4) return at;
        for (int i = first; i < first + count; ++i) {
            const glm::vec3 c = Centre(i);
            clo = glm::min(clo, c);
            chi = glm::max(chi, c);
        }
        const glm::vec3 span = chi - clo;
        // Splits along the axis on which the centres spread farthest, not the one on which the box
        // is longest.
        const int axis = span.x > span.y ? (span.x > span.z ? 0 : 2) : (span.y > span.z ? 1 : 2);
        const int half = count / 2;
        // Puts the lower half of the centres first without a full sort. Sums of corners order the
        // same way as centres, so the division by 3 is left out. Splitting by count keeps both
        // halves filled even when all centres coincide.
        std::nth_element(tris.begin() + first, tris.begin() + first + half, tris.begin() + first + count,
                         [axis](const auto& a, const auto& b) { return (a[0] + a[1] + a[2])[axis] < (b[0] + b[1] + b[2])[axis]; });
        boxes[static_cast<size_t>(at)].count = -1;
        boxes[static_cast<size_t>(at)].first = Build(first, half);
        // Build can grow `boxes` and move its elements, so the index waits in a local until the
        // parent is looked up again.
        const int right = Build(first + half, count - half);
        boxes[static_cast<size_t>(at)].right = right;
        return at;
    }
    glm::vec3 Centre(int i) const {
        const auto& t = tris[static_cast<size_t>(i)];
        return (t[0] + t[1] + t[2]) / 3.0f;
    }

    // The nearest triangle along o + t d, t < best; `back` when it faces away from the ray.
    void Cast(const glm::vec3& o, const glm::vec3& d, float& best, bool& back) const {
        if (boxes.empty()) return;
        const glm::vec3 inv = 1.0f / d;
        // Going down a level takes one entry off and puts two on. As the count halves at each
        // level, about 30 levels cover the largest int, well within 64.
        int stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Box& b = boxes[static_cast<size_t>(stack[--top])];
            // `best` shrinks with each hit, so boxes that begin beyond the nearest triangle so far
            // are passed over.
            if (!HitsBox(o, inv, b.lo, b.hi, best)) continue;
            if (b.count < 0) {
                if (top + 2 > 64) continue;
                stack[top++] = b.first;
                stack[top++] = b.right;
                continue;
            }
            for (int i = b.first; i < b.first + b.count; ++i) {
                const auto& t = tris[static_cast<size_t>(i)];
                const glm::vec3 e1 = t[1] - t[0], e2 = t[2] - t[0], p = glm::cross(d, e2);
                const float det = glm::dot(e1, p);
                // The ray runs along the triangle's plane, or the triangle has no area. Either
                // sign of `det` goes on, so both faces can be hit.
                if (std::abs(det) < 1e-12f) continue;
                const glm::vec3 s = o - t[0];
                // `u` and `v` are the weights of the second and third corners at the hit point;
                // with the first corner's 1 - u - v, none may be negative.
                const float u = glm::dot(s, p) / det;
                if (u < 0.0f || u > 1.0f) continue;
                const glm::vec3 q = glm::cross(s, e1);
                const float v = glm::dot(d, q) / det;
                if (v < 0.0f || u + v > 1.0f) continue;
                const float dist = glm::dot(e2, q) / det;
                // The lower bound keeps a ray from hitting the surface it starts on. At equal
                // distances the triangle found first stays.
                if (dist <= 1e-4f || dist >= best) continue;
                best = dist;
                back = glm::dot(glm::cross(e1, e2), d) > 0.0f;  // faces wind so their cross product points out
            }
        }
    }
};

SceneRays::SceneRays() = default;
SceneRays::~SceneRays() = default;

const SceneRays::Tree& SceneRays::TreeOf(const std::shared_ptr<const MeshData>& mesh) {
    // Trees are found by the mesh's address and built at its first use. Each is allocated on its
    // own, so the pointers held by the items stay good while the map grows.
    Cached& c = m_trees[mesh.get()];
    if (!c.tree) c = {mesh, std::make_unique<Tree>(*mesh)};
    return *c.tree;
}

void SceneRays::Gather(const std::vector<const Node*>& skip) {
    m_items.clear();
    // Neither the UI nor the pieces of what was smashed, which fly about for a moment.
    const int ui = Layers::NameToLayer("UI"), debris = Layers::NameToLayer("Debris");
    for (const MeshRenderer* r : EnabledList<MeshRenderer>::All()) {
        const Node* n = r->GetNode();
        const MeshFilter* f = n->GetComponent<MeshFilter>();
        // A mesh faded to see-through is not what the eye stops at.
        const Material* mat = r->m_material.get();
        // Opacity of exactly 0.5 still blocks the ray, and so does a mesh without a material.
        if (mat && mat->color().w < 0.5f) continue;
        if (!f || !f->Mesh() || n->Layer() == ui || n->Layer() == debris ||
            std::any_of(skip.begin(), skip.end(), [n](const Node* s) { return s && n->IsChildOf(s); }))
            continue;
        const glm::mat4 world = n->WorldMatrix();
        const MeshData& m = *f->Mesh();
        Item item{n, &TreeOf(f->Handle()), glm::inverse(world), glm::vec3(1e30f), glm::vec3(-1e30f), r->m_doubleSided};
        // The bits of k pick the low or high bound per axis: k = 5 takes the high x, low y and
        // high z. A rotation can make any corner the outermost, so all eight go into the world
        // box.
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 c((k & 1) ? m.boundsMax.x : m.boundsMin.x, (k & 2) ? m.boundsMax.y : m.boundsMin.y,
                              (k & 4) ? m.boundsMax.z : m.boundsMin.z);
            const glm::vec3 w(world * glm::vec4(c, 1.0f));
            item.min = glm::min(item.min, w);
            item.max = glm::max(item.max, w);
        }
        m_items.push_back(item);
    }
}

// Distances count in lengths of `dir`, so they are world units when `dir` has length 1.
SceneRays::Hit SceneRays::Cast(const glm::vec3& from, const glm::vec3& dir, float maxDistance) const {
    Hit hit;
    hit.distance = maxDistance;
    const glm::vec3 inv = 1.0f / dir;
    for (const Item& item : m_items) {
        if (!HitsBox(from, inv, item.min, item.max, hit.distance)) continue;
        // In the mesh's own space the ray keeps its parameter: distances stay in world units.
        const glm::vec3 o(item.toMesh * glm::vec4(from, 1.0f)), d(item.toMesh * glm::vec4(dir, 0.0f));
        float best = hit.distance;
        bool back = false;
        item.tree->Cast(o, d, best, back);
        // The tree lowers `best` just when it finds something nearer, so a smaller value means a
        // hit.
        if (best < hit.distance) {
            hit = {item.node, best, back && !item.twoSided};
        }
    }
    // A miss reports infinity instead of `maxDistance`, so it compares as farther than any hit.
    if (!hit.node) hit.distance = std::numeric_limits<float>::infinity();
    return hit;
}
