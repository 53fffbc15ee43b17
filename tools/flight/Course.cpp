#include "Course.h"

#include <algorithm>
#include <cmath>

#include "level/PlatformMoveBetweenPoints.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace {

// The box of a collider on an unrotated node.
Course::Obstacle BoxOf(const Node& n, const BoxCollider& box) {
    const glm::vec3 centre = n.TransformPoint(box.Center());
    const glm::vec3 half = 0.5f * box.Size() * n.LossyScale();
    return {centre - half, centre + half};
}

// Ground that is not the terrain: triggers tagged "Ground" (arches, slabs),
// a slab stretched over the way it moves.
void CollectObstacles(Node* n, std::vector<Course::Obstacle>& out) {
    if (!n->ActiveInHierarchy()) return;
    if (auto* mover = n->GetComponent<PlatformMoveBetweenPoints>())
        if (RigidBody* body = mover->m_movedRigidbogy.Get())
            if (auto* box = body->GetNode()->GetComponent<BoxCollider>()) {
                Course::Obstacle o = BoxOf(*body->GetNode(), *box);
                const float y = body->GetNode()->Position().y;
                float lo = 0.0f, hi = 0.0f;
                for (const auto& p : mover->m_movePoints)
                    if (p) lo = std::min(lo, p->Position().y - y), hi = std::max(hi, p->Position().y - y);
                o.min.y += lo;
                o.max.y += hi;
                out.push_back(o);
                return;
            }
    if (n->CompareTag("Ground"))
        if (auto* box = n->GetComponent<BoxCollider>(); box && box->IsTrigger()) out.push_back(BoxOf(*n, *box));
    for (size_t i = 0; i < n->ChildCount(); ++i) CollectObstacles(n->Child(i), out);
}

void CollectRings(Node* n, std::vector<Course::Ring>& out) {
    if (!n->ActiveInHierarchy()) return;
    if (n->CompareTag("Ring"))
        if (auto* box = n->GetComponent<BoxCollider>()) {
            const glm::vec3 scale = n->LossyScale();
            out.push_back({n->TransformPoint(box->Center()), 0.5f * std::min(box->Size().x * scale.x, box->Size().y * scale.y), n});
        }
    for (size_t i = 0; i < n->ChildCount(); ++i) CollectRings(n->Child(i), out);
}

}  // namespace

void Course::Read(Node* stage, Node* finish, Node* landingBox, const Hero& hero) {
    m_hero = hero;
    m_rings.clear();
    m_obstacles.clear();
    if (stage) CollectRings(stage, m_rings);
    if (stage) CollectObstacles(stage, m_obstacles);
    std::sort(m_rings.begin(), m_rings.end(), [](const Ring& a, const Ring& b) { return a.pos.z < b.pos.z; });
    m_finishZ = finish ? finish->Position().z : 1e9f;
    m_hasBox = landingBox && landingBox->ActiveInHierarchy();
    m_box = m_hasBox ? landingBox->Position() : glm::vec3(0.0f);
    // The landing floor's collider: on the box platform or the platform it stands on.
    m_boxHalf = 0.0f;
    for (Node* n = landingBox; n && m_boxHalf <= 0.0f && n != stage; n = n->Parent())
        if (auto* box = n->GetComponent<BoxCollider>()) m_boxHalf = 0.5f * box->Size().z * n->LossyScale().z;
    // The ground as far as the flight can go: from behind the start to well past the finish.
    m_groundZ = -20.0f;
    m_ground.clear();
    const float end = (finish ? m_finishZ : 600.0f) + 120.0f;
    for (float z = m_groundZ; z <= end; z += 1.0f) m_ground.push_back(MeasureGround(z));
}

bool Course::Blocked(const std::vector<Obstacle>& obstacles, const glm::vec3& pos) {
    // The hero's trigger: 0.7 wide, 1.4 tall from 0.45 below its position, 0.5 deep.
    for (const Obstacle& o : obstacles)
        if (pos.x + 0.35f > o.min.x && pos.x - 0.35f < o.max.x && pos.y + 0.95f > o.min.y && pos.y - 0.45f < o.max.y &&
            pos.z + 0.25f > o.min.z && pos.z - 0.25f < o.max.z)
            return true;
    return false;
}

bool Course::Live(size_t ring) const {
    const Node* n = m_rings[ring].node;
    const auto* box = n->GetComponent<BoxCollider>();
    return box && box->IsEnabled();
}

int Course::NextRing(float z) const {
    for (size_t i = 0; i < m_rings.size(); ++i)
        if (m_rings[i].pos.z > z && Live(i)) return static_cast<int>(i);
    return -1;
}

float Course::GroundAt(float z) const {
    if (m_ground.empty()) return MeasureGround(z);
    const float u = z - m_groundZ;
    if (u <= 0.0f) return m_ground.front();
    const size_t i = static_cast<size_t>(u);
    if (i + 1 >= m_ground.size()) return m_ground.back();
    const float f = u - static_cast<float>(i);
    return m_ground[i] + (m_ground[i + 1] - m_ground[i]) * f;
}

float Course::MeasureGround(float z) {
    RaycastHit hit;
    const float top = 500.0f;
    // Not the hero's own bones, the debris or the reward crystals: what stands in the stage.
    static const int solid = Layers::GetMask({"Default", "Ground", "PlatformCollider"});
    if (!Physics::Raycast({0.0f, top, z}, {0.0f, -1.0f, 0.0f}, 2000.0f, solid, hit)) return -1e9f;
    return top - hit.distance;
}
