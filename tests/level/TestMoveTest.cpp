/*
 * Checks that TestMove hands a ten-second move to the EffectProc on its own node, and that without
 * one it leaves a debug line. The target position is read when the component first runs, so later
 * setup still counts. The last test builds the same pair from a JSON scene, where the target is
 * given by node name.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "effects/EffectProc.h"
#include "level/BGColor.h"
#include "level/TestMove.h"
#include "platform/app/DebugLog.h"
#include "support/TestEngine.h"

namespace {

TEST(TestMove, MovesItsObjectToTheOtherObjectOverTenSeconds) {
    TestEngine t{false};
    Node* goal = t.scene().CreateNode("goal");
    goal->SetLocalPosition({3, 4, 5});
    Node* mover = t.scene().CreateNode("mover");
    EffectProc* proc = mover->AddComponent<EffectProc>();
    mover->AddComponent<TestMove>()->m_moveTo = goal;
    goal->SetLocalPosition({3, 4, 6});  // read at its first activation, not when set
    // Checking at 9.9 and 10.2 seconds brackets the end of the move, with a few steps of 0.1 to
    // spare for rounding.
    t.RunUntil(9.9, 0.1f);
    EXPECT_TRUE(proc->HasEffects());
    t.RunUntil(10.2, 0.1f);
    EXPECT_FALSE(proc->HasEffects());
    EXPECT_EQ(mover->Position(), glm::vec3(3, 4, 6));
}

TEST(TestMove, WithoutAProcessorItOnlyWritesADebugLine) {
    TestEngine t{false};
    Node* mover = t.scene().CreateNode("mover");
    mover->AddComponent<TestMove>()->m_moveTo = t.scene().CreateNode("goal");
    t.Frames(2);
    EXPECT_EQ(mover->GetComponent<EffectProc>(), nullptr);
    ASSERT_FALSE(DebugLog::Lines().empty());
    EXPECT_NE(DebugLog::Lines().back().find("TestMove"), std::string::npos);
}

TEST(TestMove, ComesFromSceneDataWithItsProcessorAndTheBackground) {
    TestEngine t{false};
    const std::string dir = TestEngine::MakeTempDir("testmove");
    const std::string file = dir + "/scene.json";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before LoadScene opens it.
    std::ofstream(file) << R"({"nodes": [
        {"name": "goal", "position": [0, 0, 8]},
        {"name": "mover", "components": [{"type": "EffectProc"}, {"type": "TestMove", "m_moveTo": "goal"}]},
        {"name": "bg", "components": [{"type": "BGColor"}]}]})";
    t.engine().LoadScene(file);
    std::filesystem::remove_all(dir);
    EXPECT_NE(BGColor::Instance(), nullptr);
    t.RunUntil(10.2, 0.1f);
    EXPECT_EQ(t.scene().FindByName("mover")->Position(), glm::vec3(0, 0, 8));
}

}  // namespace
