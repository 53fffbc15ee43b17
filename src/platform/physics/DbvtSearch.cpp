/*
 * Runs box and segment queries on a Bullet tree and appends the data of the leaves it meets to the
 * caller's list, which is not cleared first. Both searches use m_stack as working space, so one
 * object cannot serve two searches at the same time.
 */
#include "platform/physics/DbvtSearch.h"

namespace {

struct Collect final : btDbvt::ICollide {
    explicit Collect(std::vector<void*>& out) : m_out(out) {}
    void Process(const btDbvtNode* leaf) override { m_out.push_back(leaf->data); }
    std::vector<void*>& m_out;
};

}  // namespace

// Twice Bullet's own stack size: room for trees far deeper than ours get.
DbvtSearch::DbvtSearch() { m_stack.reserve(4 * btDbvt::SIMPLE_STACKSIZE); }

void DbvtSearch::Box(const btDbvt& tree, const btVector3& min, const btVector3& max, std::vector<void*>& out) {
    if (!tree.m_root) return;
    Collect collect(out);
    tree.collideTVNoStackAlloc(tree.m_root, btDbvtVolume::FromMM(min, max), m_stack, collect);
}

void DbvtSearch::Ray(const btDbvt& tree, const btVector3& from, const btVector3& to, std::vector<void*>& out) {
    if (!tree.m_root) return;
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    // A segment of no length has no direction to divide out, so it finds nothing, even inside a
    // box.
    if (length <= btScalar(0)) return;
    direction /= length;
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // Avoids 1/0 for a ray along an axis: direction (0, 0, -1) gives inverse (BT_LARGE_FLOAT,
        // BT_LARGE_FLOAT, -1) and signs (0, 0, 1).
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    Collect collect(out);
    // Zero extents keep the ray thin; other values would sweep a box along it.
    const btVector3 point(0, 0, 0);
    tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, point, point, m_stack, collect);
}
