// A stage out of play holds nothing but its file's name and what its moving
// platforms need; when it comes back and the run restarts, it must be the
// stage that was never let go.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"

namespace {

std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v == 0.0f ? 0.0f : v);  // no "-0.000"
    return text;
}

std::string Vec(const glm::vec3& v) { return Num(v.x) + "," + Num(v.y) + "," + Num(v.z); }

// What a player and the physics meet: every node with its place, flags and
// components; every collider with its box and whether it is in the world;
// the rings that count; and the scene's top level, where debris lands.
struct Snapshot {
    std::vector<std::string> nodes, colliders, top;
    size_t rings = 0;
};

void Walk(const Node& n, const std::string& path, Snapshot& s) {
    std::string line = path + " active=" + std::to_string(n.ActiveSelf()) + std::to_string(n.ActiveInHierarchy()) +
                       " layer=" + std::to_string(n.Layer()) + " tag=" + n.Tag() + " at=" + Vec(n.LocalPosition()) +
                       " rot=" + Vec(glm::vec3(n.LocalRotation().x, n.LocalRotation().y, n.LocalRotation().z)) +
                       " scale=" + Vec(n.LocalScale());
    for (size_t i = 0; i < n.ComponentCount(); ++i) {
        const Component* c = n.ComponentAt(i);
        line += " " + TypeRegistry::Instance().Of(*c).name + (c->IsEnabled() ? "+" : "-");
        if (const auto* col = dynamic_cast<const Collider*>(c)) {
            glm::vec3 lo{0.0f}, hi{0.0f};
            const bool placed = col->IsInWorld() && col->WorldBounds(lo, hi);
            s.colliders.push_back(path + " trigger=" + std::to_string(col->IsTrigger()) +
                                  " world=" + std::to_string(placed) + (placed ? " box=" + Vec(lo) + ".." + Vec(hi) : ""));
        }
    }
    s.nodes.push_back(line);
    for (size_t i = 0; i < n.ChildCount(); ++i) Walk(*n.Child(i), path + "/" + n.Child(i)->Name(), s);
}

// The first line where two lists part, or "" when they are the same.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(nothing)", y = i < b.size() ? b[i] : "(nothing)";
        if (x != y) return "kept:    " + x + "\nrebuilt: " + y;
    }
    return {};
}

struct StageCase {
    const char* name;
    int level, stage;  // the stage played and let go; its row index follows from three stages a level
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class StageContent : public ::testing::TestWithParam<StageCase> {
protected:
    void SetUp() override {
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        t.Frames(1);
        lm = LevelManager::Instance();
        game = Game::Instance();
        ASSERT_NE(lm, nullptr);
        ASSERT_NE(game, nullptr);
    }
    void GoTo(int level, int stage) {
        Stats::Instance().level(level);
        Stats::Instance().levelIndex((level - 1) * 3);
        lm->m_SubLevelIndex = stage;
        game->Restart();
        t.Frames(2);  // what was let go is gone at the end of a frame
    }
    Snapshot Take() {
        Snapshot s;
        Level* level = lm->CurrentLevel();
        Walk(*level->GetNode(), level->GetNode()->Name(), s);
        s.rings = RingCounter::Registered();
        Node& root = t.engine().GetScene().Root();
        for (size_t i = 0; i < root.ChildCount(); ++i) s.top.push_back(root.Child(i)->Name());
        std::sort(s.top.begin(), s.top.end());  // the services come in the order they were first used
        return s;
    }
    // Plays the stage for a while (rings, crystals, crates and platforms
    // change), then either restarts it there or leaves it for another stage,
    // plays that, comes back and restarts.
    Snapshot PlayAndReset(const StageCase& c, bool leave) {
        GoTo(c.level, c.stage);
        FlightBot bot(t);
        bot.FlyStage(6.0);
        EXPECT_GT(Stats::Instance().rings() + Stats::Instance().gems(), 0) << "the flight took rings or crystals";
        if (leave) {
            GoTo(c.level + 1, 0);
            bot.FlyStage(2.0);
            EXPECT_FALSE(StageObject(c).HasContent()) << "a stage out of play holds no objects";
            EXPECT_EQ(StageObject(c).GetNode()->ChildCount(), 0u);
        }
        GoTo(c.level, c.stage);
        return Take();
    }
    Level& StageObject(const StageCase& c) const { return *lm->m_levels[static_cast<size_t>((c.level - 1) * 3 + c.stage)]; }

    TestEngine t;
    LevelManager* lm = nullptr;
    Game* game = nullptr;
};

TEST_P(StageContent, AStageLetGoAndBuiltAgainIsTheStageThatWasKeptAfterARestart) {
    const StageCase c = GetParam();
    const Snapshot kept = PlayAndReset(c, false);
    // The same again in a fresh game, with the same seed and the same touches.
    TearDown();
    t.Restart();
    SetUp();
    const Snapshot rebuilt = PlayAndReset(c, true);
    ASSERT_FALSE(kept.nodes.empty());
    EXPECT_EQ(FirstDifference(kept.nodes, rebuilt.nodes), "") << "nodes";
    EXPECT_EQ(FirstDifference(kept.colliders, rebuilt.colliders), "") << "colliders";
    EXPECT_EQ(kept.rings, rebuilt.rings) << "rings registered";
    EXPECT_EQ(kept.top, rebuilt.top) << "the scene's top level (a smashed crate's pieces land there)";
}

// Rings and crystals only; a last stage with crates, an arch, a moving slab
// and the landing platform; a last stage with four moving slabs.
INSTANTIATE_TEST_SUITE_P(Shipped, StageContent,
                         ::testing::Values(StageCase{"level1_stage1", 1, 0}, StageCase{"level5_stage3", 5, 2},
                                           StageCase{"level7_stage3", 7, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
