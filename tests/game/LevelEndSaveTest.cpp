#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "GameSetup.h"
#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RunFlow.h"
#include "platform/app/Engine.h"
#include "platform/prefs/Prefs.h"
#include "skins/SkinBase.h"
#include "support/MemoryDisk.h"
#include "support/TestEngine.h"

namespace {

// The keys a level's end changes, as a reboot reads them.
struct Saved {
    int level, levelIndex, allGems, skinPaid, skinUnlocked;
    bool operator==(const Saved& o) const {
        return std::tie(level, levelIndex, allGems, skinPaid, skinUnlocked) ==
               std::tie(o.level, o.levelIndex, o.allGems, o.skinPaid, o.skinUnlocked);
    }
};

Saved Read(const MemoryDisk::Image& image, const std::string& path) {
    MemoryDisk disk(image);
    Prefs p(path, disk);
    testing::internal::CaptureStderr();
    p.Load();
    testing::internal::GetCapturedStderr();
    return {p.GetInt("curr_level", 1), p.GetInt("level_Index", 0), p.GetInt("all_Gems", 0),
            p.GetInt(SkinBase::kCoinsKey, 0), p.GetInt(SkinBase::kUnlockedKey, 0)};
}

Saved Live() {
    Stats& s = Stats::Instance();
    return {s.level(), s.levelIndex(), s.allGems(), s.GetParamInt(SkinBase::kCoinsKey, 0),
            s.GetParamInt(SkinBase::kUnlockedKey, 0)};
}

// The shipped main scene in an engine whose preferences live on a disk in memory.
class OnMemoryDisk : public ::testing::Test {
protected:
    void SetUp() override {
        m_dataDir = TestEngine::MakeTempDir("updraft-level-end");
        EngineConfig config = GameSetup::Prepare(TestEngine::AssetsDir());
        config.dataDir = m_dataDir;
        config.prefsDisk = &disk;
        engine = std::make_unique<Engine>(config);
        engine->LoadScene(engine->AssetPath("scenes/main.json"));
        for (int i = 0; i < 3; ++i) engine->Frame(0.02f, 0.02f);
        path = engine->GetPrefs().Path();
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    MemoryDisk disk;
    std::unique_ptr<Engine> engine;
    std::string path;

private:
    std::string m_dataDir;
};

// The end of level 1 as a player makes it, on a disk in memory: the win
// window's crystals pay the last of a skin's price (the skin unlocks), then
// the player goes on (the crystals credited, x2 from the box, level 2). A
// power cut after any step of any save, in any way the disk allows, must
// leave the state before, the state with the skin paid, or the state after:
// each of those is one save. They were six, and 64 of the disks their cuts
// could leave were none of these: the crystals paid with the skin still
// shut, or level 2's stage row under level 1's number.
TEST_F(OnMemoryDisk, EveryPowerCutAtALevelsEndLeavesItBeforeOrAfterEachOfItsSaves) {
    Stats& stats = Stats::Instance();
    SkinBase& skins = SkinBase::Instance();
    const int price = skins.GetItemPriceFull(skins.GetLastClosed());
    stats.SetParam(SkinBase::kCoinsKey, price - 10);
    stats.allGems(500);
    LevelManager& levels = *LevelManager::Instance();
    levels.m_SubLevelIndex = levels.StageCount(1) - 1;
    Game& game = *Game::Instance();
    game.Restart();
    stats.gems(40);
    game.m_gemMultiplyPrize = 2;

    const Saved before = Live();
    ASSERT_EQ(before.level, 1);
    const Saved paid{1, before.levelIndex, 500, 0, skins.GetLastClosed()};
    const Saved after{2, before.levelIndex + levels.StageCount(1), 500 + 40 * 2, 0, skins.GetLastClosed()};
    struct Row {
        std::string point;
        int before = 0, paid = 0, after = 0, neither = 0;
    };
    std::vector<Row> table;
    int save = 1;
    disk.onStep = [&](const char* step) {
        Row row{"save " + std::to_string(save) + ": " + step};
        for (const auto& image : disk.PowerCuts()) {
            const Saved s = Read(image, path);
            if (s == before) ++row.before;
            else if (s == paid) ++row.paid;
            else if (s == after) ++row.after;
            else ++row.neither;
        }
        table.push_back(row);
        if (std::string(step) == "sync folder") ++save;
    };
    ASSERT_TRUE(skins.SpendItem(40));
    EXPECT_EQ(Live(), paid);
    RunFlow::TakeCrystals(game, 1);
    disk.onStep = nullptr;
    EXPECT_EQ(Live(), after);
    EXPECT_EQ(Read(disk.Now(), path), after);

    int neither = 0;
    std::printf("  %-24s %7s %7s %7s %8s\n", "power cut after", "before", "paid", "after", "neither");
    for (const Row& r : table) {
        std::printf("  %-24s %7d %7d %7d %8d\n", r.point.c_str(), r.before, r.paid, r.after, r.neither);
        neither += r.neither;
    }
    EXPECT_EQ(neither, 0);
    EXPECT_EQ(save - 1, 2) << "the skin's payment and the level's end: a save each";
}

// The developer menu's Next and Previous move a whole level, its number and
// where its stages start in the row, in one save. Next used to move the row
// by one stage, so that "level 2" played level 1's second stage.
TEST_F(OnMemoryDisk, TheDeveloperMenuMovesAWholeLevelInOneSave) {
    Game& game = *Game::Instance();
    LevelManager& levels = *LevelManager::Instance();
    const int firstOf[] = {0, 0, levels.StageCount(1), levels.StageCount(1) + levels.StageCount(2)};
    const struct {
        int delta, level;
    } steps[] = {{+1, 2}, {+1, 3}, {-1, 2}, {-1, 1}, {-1, 1}};
    for (const auto& st : steps) {
        int saves = 0;
        disk.onStep = [&](const char* step) { saves += std::string(step) == "sync folder"; };
        RunFlow::StepLevel(game, st.delta);
        disk.onStep = nullptr;
        SCOPED_TRACE("to level " + std::to_string(st.level));
        const Saved s = Read(disk.Now(), path);
        EXPECT_EQ(s.level, st.level);
        EXPECT_EQ(s.levelIndex, firstOf[st.level]);
        EXPECT_EQ(levels.m_SubLevelIndex, 0) << "from the level's first stage";
        EXPECT_EQ(levels.CurrentLevel(), levels.m_levels[firstOf[st.level]].Get()) << "the stage in play is the level's";
        EXPECT_LE(saves, 1);
    }
}

}  // namespace
