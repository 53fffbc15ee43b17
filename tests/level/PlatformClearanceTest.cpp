/*
 * Plays each of the six listed stage objects and checks that the platforms there stand above the
 * terrain by a fixed margin. A solid box collider gives the rectangle to probe and the height of
 * its top, and rays cast down over that rectangle give the highest ground. The landing platform is
 * judged where it stands, while moving platforms are judged as if lowered to their lowest way
 * point.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Level.h"
#include "game/LevelManager.h"
#include "level/PlatformMoveBetweenPoints.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "support/LastStages.h"

namespace {

struct StageCase {
    int index;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << "stage object " << c.index; }

// The highest terrain under a rectangle of the world, sampled every half unit.
float HighestGroundUnder(const glm::vec3& min, const glm::vec3& max) {
    // The mask limits the rays to the Ground layer, so colliders on other layers between the
    // start, 300 units above the box, and the terrain don't stop them.
    const int ground = Layers::GetMask({"Ground"});
    float highest = -1e9f;
    // The small allowance keeps the far edge in the sampling when rounding puts x just past it.
    for (float x = min.x; x <= max.x + 1e-3f; x += 0.5f)
        for (float z = min.z; z <= max.z + 1e-3f; z += 0.5f) {
            RaycastHit hit;
            if (Physics::Raycast({x, max.y + 300.0f, z}, {0, -1, 0}, 1000.0f, ground, hit))
                highest = std::max(highest, hit.point.y);
        }
    return highest;
}

class PlatformClearance : public LastStagesSuite<StageCase> {};

// A platform whose top dips under the valley floor turns a soft landing into a crash.
constexpr float Clearance = 0.3f;

TEST_P(PlatformClearance, EveryPlatformTopStandsClearOfTheTerrain) {
    stages->Play(GetParam().index);
    Node& platform = stages->Platform();
    ASSERT_TRUE(platform.ActiveInHierarchy());
    std::vector<BoxCollider*> boxes;
    platform.GetComponents<BoxCollider>(boxes);
    BoxCollider* floor = *std::find_if(boxes.begin(), boxes.end(), [](BoxCollider* b) { return !b->IsTrigger(); });
    glm::vec3 lo, hi;
    ASSERT_TRUE(floor->WorldBounds(lo, hi));
    EXPECT_LT(HighestGroundUnder(lo, hi), hi.y - Clearance) << "the landing floor, top at " << hi.y;

    // Moving platforms, at the lowest point they travel to.
    std::vector<PlatformMoveBetweenPoints*> movers;
    stages->levels().CurrentLevel()->GetNode()->GetComponentsInChildren(movers);
    for (PlatformMoveBetweenPoints* m : movers) {
        Node* slab = m->m_movedRigidbogy->GetNode();
        float lowest = slab->Position().y;
        for (auto& p : m->m_movePoints) lowest = std::min(lowest, p->Position().y);
        ASSERT_TRUE(slab->GetComponent<BoxCollider>()->WorldBounds(lo, hi));
        // The box was measured at the slab's present height, so its top is shifted by the drop. A
        // slab at 12 with a way point at 9 drops 3, and a top at 13 then needs ground below 9.7.
        const float drop = slab->Position().y - lowest;
        EXPECT_LT(HighestGroundUnder(lo, hi), hi.y - drop - Clearance) << slab->Path() << " at its lowest";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, PlatformClearance,
                         ::testing::Values(StageCase{0}, StageCase{1}, StageCase{2}, StageCase{3}, StageCase{4},
                                           StageCase{5}));

}  // namespace
