/*
 * Checks CoinsUI, which spawns a burst of coin nodes under its panel and flies them from a start
 * point to a target. While the coins fly, a callback hears how many have arrived, in portions of
 * up to four. The tests step the engine in small fixed frames and compare the times of reports and
 * landings with a window, because the coins do not all take the same time. The last test fills the
 * same fields from scene data and not by hand.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/TimerCall.h"
#include "effects/CoinsUI.h"
#include "effects/EffectProc.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace {

class CoinsUITest : public ::testing::Test {
protected:
    TestEngine t{false};
    Node* panel = t.scene().CreateNode("Coins");
    Node* start = t.scene().CreateNode("Start", panel);
    CoinsUI* coins = panel->AddComponent<CoinsUI>();
    const glm::vec3 carPos{500, 600, 0};

    void SetUp() override {
        t.scene().CreateNode("Timer")->AddComponent<TimerCall>();
        // Both offsets are nonzero, so a mix-up of local and world positions would show: the start
        // point lies at 110, 20 in the world.
        panel->SetLocalPosition({100, 0, 0});
        start->SetLocalPosition({10, 20, 0});
        coins->m_coinTemplate = &t.engine().Templates().Get("prefabs/coin.json");
        coins->m_startPoint = start;
    }

    // Finished coins stay under the panel, so this includes those of earlier bursts; callers that
    // spawn repeatedly compare the size before and after.
    std::vector<Node*> Coins() const {
        std::vector<Node*> out;
        for (size_t i = 0; i < panel->ChildCount(); ++i)
            if (panel->Child(i) != start) out.push_back(panel->Child(i));
        return out;
    }
};

TEST_F(CoinsUITest, ReportsArrivalsInPortionsOfFourJustBeforeTheCoinsLand) {
    struct Case {
        int count;
        std::vector<int> reports;
    };
    // The portions add up to the count: 25 is six fours and a one. Zero or a negative count spawns
    // nothing and reports nothing.
    const std::vector<Case> cases = {
        {25, {4, 4, 4, 4, 4, 4, 1}},
        {8, {4, 4}},
        {3, {3}},
        {0, {}},
        {-2, {}},
    };
    const float dt = 1.0f / 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        std::vector<int> reports;
        std::vector<float> after;
        const float spawned = t.engine().GetClock().RealTime();
        const size_t before = Coins().size();
        // The callback refers to locals of this pass, so the frames that fire it must run before
        // the pass ends.
        coins->Spawn(c.count, carPos, [&](int a) {
            reports.push_back(a);
            after.push_back(t.engine().GetClock().RealTime() - spawned);
        });
        EXPECT_EQ(Coins().size() - before, static_cast<size_t>(std::max(c.count, 0)));
        t.Frames(300, dt);
        std::vector<int> sorted = reports;
        // Portions may arrive in any order, so they are compared from largest to smallest.
        std::sort(sorted.rbegin(), sorted.rend());
        EXPECT_EQ(sorted, c.reports);
        // Each is due t2 + t3 + 0.1 s after the spawn: 0.46 to 0.85 s.
        for (float s : after) {
            EXPECT_GE(s, 0.46f);
            EXPECT_LE(s, 0.85f + 2 * dt);
        }
    }
}

TEST_F(CoinsUITest, AReportGoesToTheLatestCallbackAndToNoneWhenItIsGone) {
    std::vector<std::string> heard;
    coins->Spawn(5, carPos, [&](int a) { heard.push_back("old " + std::to_string(a)); });
    coins->Spawn(1, carPos, [&](int a) { heard.push_back("new " + std::to_string(a)); });
    t.Frames(120, 1.0f / 100.0f);
    std::sort(heard.begin(), heard.end());
    // The first burst splits into 4 and 1, the second is a single 1. All three reach the newer
    // callback, including those of the older burst.
    EXPECT_EQ(heard, (std::vector<std::string>{"new 1", "new 1", "new 4"}));

    heard.clear();
    coins->Spawn(4, carPos, [&](int a) { heard.push_back(std::to_string(a)); });
    // Destroyed while the report is still pending; the callback must then stay silent.
    t.scene().Destroy(panel);
    t.Frames(120, 1.0f / 100.0f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(CoinsUITest, ABurstStartsInOneFrameAndEachCoinLandsWithinItsWindow) {
    const float dt = 1.0f / 200.0f;
    t.Frames(1, dt);
    const float spawned = t.engine().GetClock().Time();
    coins->Spawn(12, carPos);  // no callback: the reports call nothing
    const std::vector<Node*> burst = Coins();
    ASSERT_EQ(burst.size(), 12u);
    for (Node* coin : burst) {
        EXPECT_NE(coin->GetComponent<Image>(), nullptr);
        EXPECT_EQ(coin->Position(), start->Position());
    }

    // -1 marks a coin not yet seen to start or land. If it stays, the checks after the loop fail,
    // since they ask for a positive frame and at least 0.71 s.
    std::vector<long> startFrame(burst.size(), -1);
    std::vector<float> landed(burst.size(), -1.0f);
    while (t.engine().GetClock().Time() - spawned < 3.2f) {
        t.Frames(1, dt);
        for (size_t i = 0; i < burst.size(); ++i) {
            // The first step's scale is 50 from its first frame on.
            if (startFrame[i] < 0 && burst[i]->LocalScale().x >= 50.0f) startFrame[i] = t.engine().GetClock().FrameCount();
            // Compared with a small tolerance, as the float position need not hit the target
            // exactly.
            if (landed[i] < 0 && glm::length(burst[i]->Position() - carPos) < 1e-3f)
                landed[i] = t.engine().GetClock().Time() - spawned;
        }
        if (t.engine().GetClock().Time() - spawned < 2.9f) {
            for (Node* coin : burst) EXPECT_TRUE(coin->GetComponent<EffectProc>()->HasEffects()) << "still spinning";
        }
    }
    EXPECT_TRUE(std::all_of(startFrame.begin(), startFrame.end(), [&](long f) { return f == startFrame[0] && f > 0; }));
    // t1 + t2 + t3, plus up to a frame per step for the frame boundaries.
    for (float s : landed) {
        EXPECT_GE(s, 0.71f);
        EXPECT_LE(s, 1.25f + 4 * dt);
    }
    // By 3.2 s the effects have run out, but the coins remain: still children of the panel, at the
    // target, with their scale back at 1.
    for (Node* coin : burst) {
        EXPECT_FALSE(coin->GetComponent<EffectProc>()->HasEffects());
        EXPECT_EQ(coin->Parent(), panel);
        EXPECT_EQ(coin->LocalScale(), glm::vec3(1.0f));
        EXPECT_LT(glm::length(coin->Position() - carPos), 1e-3f);
    }
}

TEST(CoinsUIData, ItsTemplateAndStartPointComeFromSceneData) {
    TestEngine t{false};
    const std::string dir = TestEngine::MakeTempDir("coins");
    const std::string file = dir + "/scene.json";
    std::ofstream(file) << R"({"nodes": [{"name": "Coins", "components": [
        {"type": "CoinsUI", "m_coinTemplate": "@prefabs/coin.json", "m_startPoint": "Coins/Start"}],
        "children": [{"name": "Start", "position": [1, 2, 0]}]}]})";
    t.engine().LoadScene(file);
    // The scene is loaded by now, so the temporary files can go before the checks.
    std::filesystem::remove_all(dir);
    Node* panel = t.scene().FindByName("Coins");
    auto* coins = panel->GetComponent<CoinsUI>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->m_startPoint.Get(), panel->FindChild("Start"));
    ASSERT_NE(coins->m_coinTemplate.Get(), nullptr);
    EXPECT_EQ(coins->m_coinTemplate->Name(), "Coin");
    coins->Spawn(3, glm::vec3(0));
    // Three coins plus the Start node that was there already.
    EXPECT_EQ(panel->ChildCount(), 4u);
}

}  // namespace
