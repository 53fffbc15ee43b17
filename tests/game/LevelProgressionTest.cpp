#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "game/StageFinish.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/EventRecorder.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"

namespace {

// The main scene, started: the stage row, the level manager and the game.
class MainScene : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void Load() {
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        t.Frames(1);
        lm = LevelManager::Instance();
        game = Game::Instance();
        ASSERT_NE(lm, nullptr);
        ASSERT_NE(game, nullptr);
    }
    // The stage objects that are active, by index in the row.
    std::vector<int> ActiveStages() const {
        std::vector<int> active;
        for (size_t i = 0; i < lm->m_levels.size(); ++i)
            if (lm->m_levels[i]->GetNode()->ActiveSelf()) active.push_back(static_cast<int>(i));
        return active;
    }
    Node& Crystals() const { return *lm->CurrentLevel()->m_crystals; }
    bool FinishIsLast() const { return lm->GetFinishPoint()->GetComponent<StageFinish>()->lastSubLevel(); }
    void WinStage() {
        lm->NextSubLevel();
        game->Restart();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : EventRecorder::Reported()) names.push_back(e.channel + ":" + e.name);
        return names;
    }

    TestEngine t;
    LevelManager* lm = nullptr;
    Game* game = nullptr;
};

TEST_F(MainScene, StagesAdvanceThroughALevelAndTheLastStageCarriesTheLastFinish) {
    struct Expect {
        int level, levelIndex, stage, activeObject;
        bool last;
    };
    // Three stages of level 1 on objects 0..2, then level 2 from object 3.
    const std::vector<Expect> steps = {
        {1, 0, 0, 0, false}, {1, 0, 1, 1, false}, {1, 0, 2, 2, true}, {2, 3, 0, 3, false}, {2, 3, 1, 4, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) WinStage();
        const Expect& e = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Stats::Instance().level(), e.level);
        EXPECT_EQ(Stats::Instance().levelIndex(), e.levelIndex);
        EXPECT_EQ(lm->m_SubLevelIndex, e.stage);
        EXPECT_EQ(lm->m_SubLevelsAmount, 3);
        EXPECT_EQ(ActiveStages(), std::vector<int>{e.activeObject});
        EXPECT_EQ(FinishIsLast(), e.last);
        Node* platform = lm->GetFinishPoint()->FindChild("Platform");
        EXPECT_EQ(platform->ActiveSelf(), e.last) << "the landing platform shows on the last stage only";
        EXPECT_EQ(Crystals().ActiveSelf(), e.last) << "and the crystals, which the level pays from it";
    }
}

TEST_F(MainScene, PastTheEndOfTheRowPlayWrapsToTheThirdObjectAndTheLevelKeepsCounting) {
    const int objects = static_cast<int>(lm->m_levels.size());
    ASSERT_EQ(objects % 3, 0) << "levels of three stages fill the row";
    Stats::Instance().level(objects / 3);
    Stats::Instance().levelIndex(objects - 3);
    game->Restart();
    for (int i = 0; i < 3; ++i) WinStage();  // the row's last three objects done: the next is past the end
    EXPECT_EQ(Stats::Instance().level(), objects / 3 + 1);
    EXPECT_EQ(Stats::Instance().levelIndex(), 2);
    EXPECT_EQ(lm->m_SubLevelIndex, 0);
    EXPECT_EQ(ActiveStages(), std::vector<int>{2});
    // Each object stands elsewhere in its level now: its crystals follow where it stands.
    EXPECT_FALSE(Crystals().ActiveSelf()) << "a last stage before the wrap, a first one now";
    WinStage();
    WinStage();
    EXPECT_EQ(ActiveStages(), std::vector<int>{4});
    EXPECT_TRUE(Crystals().ActiveSelf()) << "an ordinary stage before the wrap, the last one now";
}

TEST_F(MainScene, StageCountsComeFromTheTableAndDefaultToThree) {
    lm->m_subLevels = {{1}, {2}, {3}, {4}, {2}};
    struct Case {
        int level, amount;
        bool firstIsLast;
    };
    for (const Case& c : std::vector<Case>{{1, 1, true}, {2, 2, false}, {5, 2, false}, {6, 3, false}, {40, 3, false}}) {
        Stats::Instance().level(c.level);
        Stats::Instance().levelIndex(0);
        game->Restart();
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(lm->m_SubLevelsAmount, c.amount);
        EXPECT_EQ(FinishIsLast(), c.firstIsLast);
    }
}

TEST_F(MainScene, CompletingALevelClearsTheRunsCrystalsButAStageDoesNot) {
    Stats::Instance().gems(5);
    lm->NextSubLevel();
    EXPECT_EQ(Stats::Instance().gems(), 5);
    lm->NextSubLevel();
    lm->NextSubLevel();
    EXPECT_EQ(Stats::Instance().gems(), 0);
}

// Counts how often the stage it sits in wakes up.
class WakeCounter : public Component {
public:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

TEST_F(MainScene, RestartingTheSameStageTurnsItOffAndOnSoItsContentsWakeAnew) {
    Node* stage = lm->m_levels[0]->GetNode();
    auto* probe = t.scene().CreateNode("probe", stage)->AddComponent<WakeCounter>();
    ASSERT_EQ(probe->enables, 1);
    game->Restart();
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(ActiveStages(), std::vector<int>{0});
}

TEST_F(MainScene, ContinueAfterACrashKeepsTheStageWithFreshCounters) {
    WinStage();
    WinStage();
    Stats::Instance().scores(7);
    Stats::Instance().gems(3);
    Stats::Instance().rings(4);
    game->m_gemMultiplyPrize = 3;
    game->onGameOver();
    EXPECT_STREQ(game->Outcome(), "crashed");
    game->Continue();
    EXPECT_EQ(lm->m_SubLevelIndex, 2);
    EXPECT_EQ(Stats::Instance().scores(), 0);
    EXPECT_EQ(Stats::Instance().gems(), 0);
    EXPECT_EQ(Stats::Instance().rings(), 0);
    EXPECT_EQ(game->m_gemMultiplyPrize, 1);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_STREQ(game->Outcome(), "waiting");
}

TEST_F(MainScene, RunOutcomesSendTheirEvents) {
    // With no address set, the remote settings' completion comes in the first frame.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"analytics:LEVEL_START", "tracker:level_start",
                                                      "analytics:REMOTE_SETTINGS_UPDATED"}));
    EventRecorder::Clear();
    game->onGameOver();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"analytics:LEVEL_FAIL", "tracker:level_finish"}));
    const auto& lose = EventRecorder::Reported()[1].params;
    EXPECT_EQ(lose.dump(), R"({"level":1,"result":"lose"})");
    const auto& fail = EventRecorder::Reported()[0].params;
    EXPECT_EQ(fail.dump(), R"({"level":1,"stage":0,"index":0,"day":0})");

    EventRecorder::Clear();
    game->onFinish();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"tracker:level_finish"}));
    EXPECT_EQ(EventRecorder::Reported()[0].params.dump(), R"({"level":1,"result":"win"})");
    EXPECT_TRUE(game->IsFinished());

    EventRecorder::Clear();
    WinStage();
    WinStage();
    game->onComplete();
    EXPECT_EQ(EventNames().back(), "analytics:LEVEL_COMPL");
    EXPECT_EQ(EventRecorder::Reported().back().params.dump(), R"({"level":1,"stage":2,"index":2,"day":0})");
}

// Stored when the card opens, or at once when the run is left before it does.
TEST_F(MainScene, TheBestScoreOnlyRises) {
    Stats::Instance().scores(10);
    game->onGameOver();
    game->Restart();
    EXPECT_EQ(Stats::Instance().bestScores(), 10);
    Stats::Instance().scores(4);
    game->onGameOver();
    t.RunUntil(t.engine().GetClock().TimePrecise() + game->m_crashViewTime + 0.05);
    EXPECT_EQ(Stats::Instance().bestScores(), 10);
}

TEST_F(MainScene, TouchesInTheFirstSixTenthsOfASecondAreIgnored) {
    game->onClick(true);
    EXPECT_FALSE(game->m_isPressed);
    t.RunUntil(0.6);
    game->onClick(true);
    EXPECT_TRUE(game->m_isPressed);
    game->onClick(false);
    EXPECT_FALSE(game->m_isPressed);
}

TEST_F(MainScene, ProgressSurvivesARestartOfTheGame) {
    WinStage();
    WinStage();
    WinStage();
    Stats::Instance().bestScores(12);
    t.Restart();
    Load();
    EXPECT_EQ(Stats::Instance().level(), 2);
    EXPECT_EQ(Stats::Instance().levelIndex(), 3);
    EXPECT_EQ(Stats::Instance().bestScores(), 12);
    EXPECT_EQ(lm->m_SubLevelIndex, 0) << "the stage within a level is not kept";
    EXPECT_EQ(ActiveStages(), std::vector<int>{3});
}

// A stage out of play holds nothing but its file's name and what its moving
// platforms need; when it comes back and the run restarts, it must be the
// stage that was never let go.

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
    std::vector<std::string> nodes, colliders, meshes, top;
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
        if (const auto* filter = dynamic_cast<const MeshFilter*>(c); filter && filter->Mesh()) {
            const MeshData& m = *filter->Mesh();
            double sum = 0.0;
            for (const glm::vec3& p : m.positions) sum += p.x + 2.0 * p.y + 3.0 * p.z;
            s.meshes.push_back(path + " " + std::to_string(m.positions.size()) + " points, " +
                               std::to_string(m.indices.size()) + " indices, sum " + std::to_string(sum));
        }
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

class StageContent : public MainScene, public ::testing::WithParamInterface<StageCase> {
protected:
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
    // Plays the stage from which play reaches this one (the stage before it,
    // or for a first stage the level's second, after a crash there) until
    // this one is prepared, then goes on to it.
    Snapshot ReachPrepared(const StageCase& c) {
        GoTo(c.level, c.stage > 0 ? c.stage - 1 : 1);
        if (c.stage == 0) game->onGameOver();
        else game->onFinish();
        Level& next = StageObject(c);
        EXPECT_TRUE(next.Preparing()) << "held ready from the finish or the crash before it";
        // No frames meanwhile: both ways reach the stage at the same game time (its slabs move with it).
        for (int i = 0; i < 3000 && !next.PreparedReady(); ++i)  // at most 30 s on a loaded machine
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(next.PreparedReady());
        GoTo(c.level, c.stage);
        EXPECT_FALSE(next.Preparing()) << "built from what was prepared";
        return Take();
    }

};

TEST_P(StageContent, AStageLetGoAndBuiltAgainIsTheStageThatWasKeptAfterARestart) {
    const StageCase c = GetParam();
    const Snapshot kept = PlayAndReset(c, false);
    // The same again in a fresh game, with the same seed and the same touches.
    t.Restart();
    Load();
    const Snapshot rebuilt = PlayAndReset(c, true);
    ASSERT_FALSE(kept.nodes.empty());
    EXPECT_EQ(FirstDifference(kept.nodes, rebuilt.nodes), "") << "nodes";
    EXPECT_EQ(FirstDifference(kept.colliders, rebuilt.colliders), "") << "colliders";
    EXPECT_EQ(FirstDifference(kept.meshes, rebuilt.meshes), "") << "meshes";
    EXPECT_EQ(kept.rings, rebuilt.rings) << "rings registered";
    EXPECT_EQ(kept.top, rebuilt.top) << "the scene's top level (a smashed crate's pieces land there)";
}

TEST_P(StageContent, AStagePreparedAheadIsTheStageBuiltFromItsFile) {
    const StageCase c = GetParam();
    const Snapshot prepared = ReachPrepared(c);
    t.Restart();
    Load();
    GoTo(c.level + 2, 1);  // neither it nor its level is held ready from there
    EXPECT_FALSE(StageObject(c).Preparing());
    GoTo(c.level, c.stage);
    const Snapshot built = Take();
    ASSERT_FALSE(built.meshes.empty());
    EXPECT_EQ(FirstDifference(built.nodes, prepared.nodes), "") << "nodes";
    EXPECT_EQ(FirstDifference(built.meshes, prepared.meshes), "") << "meshes";
    EXPECT_EQ(FirstDifference(built.colliders, prepared.colliders), "") << "colliders";
    EXPECT_EQ(built.rings, prepared.rings) << "rings registered";
}

// Rings and crystals only; a last stage with crates, an arch, a moving slab
// and the landing platform; a last stage with four moving slabs.
INSTANTIATE_TEST_SUITE_P(Shipped, StageContent,
                         ::testing::Values(StageCase{"level1_stage1", 1, 0}, StageCase{"level5_stage3", 5, 2},
                                           StageCase{"level7_stage3", 7, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
