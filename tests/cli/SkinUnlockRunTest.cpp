#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiInput.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"
#include "support/FlightBot.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;

const std::string Panel = "UI/GameWin/Panel/Card/SkinUnlockPanel";
const std::string Multiply = "UI/GameWin/Panel/Card/MultiplyPanel";

bool Shown(TestEngine& t, const std::string& path) {
    const Node* n = t.scene().FindByPath(path);
    return n && n->ActiveInHierarchy();
}

// Waits up to `seconds` for the widget at `path` to show.
bool WaitFor(TestEngine& t, FlightBot& bot, const std::string& path, double seconds) {
    for (const double end = bot.Now() + seconds; bot.Now() < end; bot.Wait(0.1))
        if (Shown(t, path)) return true;
    return false;
}

// One launch of the shipped game on the level's last stage, flown by the bot
// to its end; true when it won and the win window shows.
bool FlyToWin(TestEngine& t, FlightBot& bot, int level) {
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    LevelManager* levels = LevelManager::Instance();
    EXPECT_NE(levels, nullptr);
    if (!levels || levels->StartAt(level, levels->StageCount(level) - 1) != "") return false;
    bot.Wait(0.7);  // the game takes no touch in its first moments
    bot.FlyStage();
    if (std::string(Game::Instance()->Outcome()) != "won") return false;
    EXPECT_TRUE(WaitFor(t, bot, "UI/GameWin", 8.0));
    bot.Wait(0.2);
    return Shown(t, "UI/GameWin");
}

// Level 1's last stage as the steady bot flew it (most of its crystals, the
// x5 box), then in the win window: get, and out through no thanks or tap to
// continue, whichever shows.
std::string WinScript(const std::string& dir) {
    const std::string path = dir + "/win.txt";
    std::ofstream out(path);
    out << std::ifstream(std::string(UPDRAFT_TEST_DATA) + "/finish/win_level1.txt").rdbuf() << "29 click " << Panel
        << "/GetSkin\n32.5 click " << Panel << "/NoThanks\n32.6 click " << Panel << "/TapToNext\n";
    return path;
}

json Launch(const std::string& dataDir, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless", "--dt", "0.02", "--seed", "1", "--data-dir", dataDir, "--report", "-"};
    args.insert(args.end(), more.begin(), more.end());
    const GameRun r = RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? json::parse(r.out) : json::object();
}

TEST(SkinUnlockRun, WonLevelsPayIntoTheNextSkinUntilItUnlocksAndTheNextLaunchWearsIt) {
    // The launches' own data folder: a game in this process would hold it.
    const std::string dir = TestEngine::MakeTempDir("updraft-skin-run");
    const std::string script = WinScript(dir);
    int wins = 0;
    double progress = 0.0;
    while (wins < 3) {
        const json r = Launch(dir, {"--level", "1", "--stage", "2", "--input", script, "--seconds", "34"});
        ASSERT_TRUE(r.contains("skin"));
        ASSERT_EQ(r["windows"], json::array({"MainMenu"})) << "the win window was left for the next run";
        ++wins;
        if (r["skin"] == 1) break;
        EXPECT_EQ(r["skin"], 0);
        EXPECT_GT(r["skin_progress"].get<double>(), progress) << "a won level pays into the next skin";
        progress = r["skin_progress"].get<double>();
    }
    // 41 crystals on the x5 box against Frost's 150: one win buys it.
    EXPECT_EQ(wins, 1);

    const json next = Launch(dir, {"--frames", "3"});
    EXPECT_EQ(next["skin"], 1);
    EXPECT_EQ(next["skin_progress"], 0.0);
    // And the hero wears it.
    TestEngine t;
    fs::copy_file(dir + "/prefs.json", t.dataDir() + "/prefs.json", fs::copy_options::overwrite_existing);
    t.Restart();
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    t.Frames(2);
    SkinBase& skins = SkinBase::Instance();
    for (int i = 0; i < skins.GetNumItems(); ++i) {
        const Skin* skin = skins.GetItemPref(i)->GetComponent<Skin>();
        ASSERT_FALSE(skin->Pieces().empty());
        EXPECT_EQ(skin->Pieces().front()->ActiveSelf(), i == 1) << "skin " << i << " on the hero";
    }
    fs::remove_all(dir);
}

TEST(SkinUnlockRun, WithEverySkinUnlockedTheWinWindowOffersItsOwnCrystals) {
    TestEngine t;
    Stats::Instance().SetParam(SkinBase::kUnlockedKey, 6);
    UiInput clicks;
    clicks.Attach(t.engine().GetInput());
    FlightBot bot(t);
    ASSERT_TRUE(FlyToWin(t, bot, 1));
    EXPECT_FALSE(Shown(t, Panel));
    ASSERT_TRUE(Shown(t, Multiply));
    const int gems = Stats::Instance().gems();
    EXPECT_GT(gems, 0);
    EXPECT_EQ(t.scene().FindByPath(Multiply + "/Amount/Gems")->GetComponent<TextLabel>()->text(), std::to_string(gems * Game::Instance()->m_gemMultiplyPrize));
    bot.Wait(2.0);  // no thanks comes into sight
    bot.Click(Multiply + "/NoThanks");
    bot.Wait(0.5);
    EXPECT_FALSE(Shown(t, "UI/GameWin"));
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kUnlockedKey, -1), 6);
    clicks.Detach(t.engine().GetInput());
}

// The keys reach the panel, the top window: Back waits for a way out, Enter
// gets and later continues.
TEST(SkinUnlockRun, BackAndEnterOnTheSkinOffer) {
    TestEngine t;
    FlightBot bot(t);
    ASSERT_TRUE(FlyToWin(t, bot, 1));
    UIProc& ui = *UIProc::Instance();
    EXPECT_TRUE(ui.Back());
    bot.Wait(0.1);
    EXPECT_TRUE(Shown(t, Panel + "/GetSkin")) << "Back before a way out shows changes nothing";
    ui.Confirm();
    bot.Wait(2.5);
    // Paid in, or (enough for the whole price) unlocked.
    EXPECT_GT(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, 0) + Stats::Instance().GetParamInt(SkinBase::kUnlockedKey, 0), 0)
        << "Enter got";
    ASSERT_TRUE(Shown(t, Panel + "/NoThanks") || Shown(t, Panel + "/TapToNext"));
    const int before = Stats::Instance().allGems();
    EXPECT_TRUE(ui.Back());
    bot.Wait(0.2);
    EXPECT_FALSE(Shown(t, "UI/GameWin"));
    EXPECT_GT(Stats::Instance().allGems(), before) << "the plain crystals were taken";
}

}  // namespace
