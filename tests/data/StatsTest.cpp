/*
 * Checks the values, timers, temp vars and day count kept by the Stats singleton, against a fake
 * device clock and a test engine. A test writes through Stats, then looks through the same
 * instance, through a second Prefs loaded from the file, or through the instance it gets after a
 * restart. Except where a test quits first, the restart drops what was not saved, so a value that
 * comes back was saved at once by its setter. Timers and days move with the device's uptime, while
 * its date supplies the time of a first start.
 */
#include <any>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "data/DateText.h"
#include "data/Stats.h"
#include "platform/app/DebugLog.h"
#include "platform/prefs/Prefs.h"
#include "support/FakeDeviceClock.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

LocalDateTime At(const char* text) { return DateText::ParseDateTime(text).value(); }

class StatsTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is in place when the engine is built and outlives it. The
    // uptime of 7'200'000 ms is two hours.
    FakeDeviceClock device{At("2024-05-10T10:00:00"), 7'200'000};
    TestEngine t;

    std::string PrefsFile() const { return t.dataDir() + "/prefs.json"; }
    // What a fresh reader of the file on disk sees.
    Prefs OnDisk() const {
        // A separate Prefs, not the engine's own, so a value that was set but not saved does not
        // show here.
        Prefs p(PrefsFile());
        p.Load();
        return p;
    }
    // Moves the device's monotonic clock on, which the trusted clock follows.
    void PassRealSeconds(float s) { device.uptimeMillis += std::llround(static_cast<double>(s) * 1000.0); }
};

// Every property, read and written as an int (the flags as 0 and 1).
struct Property {
    const char* name;
    // Wrapped in functions because getter and setter share one name and the flags need turning
    // into an int.
    std::function<int(const Stats&)> get;
    std::function<void(Stats&, int)> set;
    int fresh;
    int sample;       // a value other than the fresh one
    bool persistent;  // the run counters are memory only
};

// The integer samples 11 to 22 do not repeat, so a setter that wrote another property's key would
// show. bestScores and allGems take only a raise, so their samples must lie above the fresh 0.
const Property kProperties[] = {
    {"coins", [](const Stats& s) { return s.coins(); }, [](Stats& s, int v) { s.coins(v); }, 100, 11, true},
    {"level", [](const Stats& s) { return s.level(); }, [](Stats& s, int v) { s.level(v); }, 1, 12, true},
    {"levelIndex", [](const Stats& s) { return s.levelIndex(); }, [](Stats& s, int v) { s.levelIndex(v); }, 0, 13, true},
    {"stage", [](const Stats& s) { return s.stage(); }, [](Stats& s, int v) { s.stage(v); }, 1, 14, true},
    {"bestScores", [](const Stats& s) { return s.bestScores(); }, [](Stats& s, int v) { s.bestScores(v); }, 0, 15, true},
    {"allGems", [](const Stats& s) { return s.allGems(); }, [](Stats& s, int v) { s.allGems(v); }, 0, 16, true},
    {"skin", [](const Stats& s) { return s.skin(); }, [](Stats& s, int v) { s.skin(v); }, 0, 17, true},
    {"adCounter", [](const Stats& s) { return s.adCounter(); }, [](Stats& s, int v) { s.adCounter(v); }, 0, 18, true},
    {"RewardedCount", [](const Stats& s) { return s.RewardedCount(); }, [](Stats& s, int v) { s.RewardedCount(v); }, 0,
     19, true},
    {"muteSFX", [](const Stats& s) { return int(s.muteSFX()); }, [](Stats& s, int v) { s.muteSFX(v != 0); }, 0, 1, true},
    {"muteVibro", [](const Stats& s) { return int(s.muteVibro()); }, [](Stats& s, int v) { s.muteVibro(v != 0); }, 0, 1,
     true},
    {"scores", [](const Stats& s) { return s.scores(); }, [](Stats& s, int v) { s.scores(v); }, 0, 20, false},
    {"gems", [](const Stats& s) { return s.gems(); }, [](Stats& s, int v) { s.gems(v); }, 0, 21, false},
    {"rings", [](const Stats& s) { return s.rings(); }, [](Stats& s, int v) { s.rings(v); }, 0, 22, false},
};

TEST_F(StatsTest, AFreshStoreGivesTheDefaults) {
    const Stats& s = Stats::Instance();
    for (const auto& p : kProperties) EXPECT_EQ(p.get(s), p.fresh) << p.name;
    EXPECT_EQ(OnDisk().GetString("first_start_day"), "2024-05-10") << "the first start is recorded at once";
}

TEST_F(StatsTest, PersistentValuesAreSavedAtOnceAndSurviveARelaunch) {
    Stats& s = Stats::Instance();
    for (const auto& p : kProperties) p.set(s, p.sample);
    for (const auto& p : kProperties) EXPECT_EQ(p.get(s), p.sample) << p.name;
    s.SetParam("p_int", 5);
    s.SetParam("p_str", "five");
    s.SetParam("p_float", 0.5f);
    s.SetTimer("bonus", 600);

    t.Restart();  // no quit: only what was saved at once is there
    Stats& again = Stats::Instance();
    for (const auto& p : kProperties) EXPECT_EQ(p.get(again), p.persistent ? p.sample : p.fresh) << p.name;
    EXPECT_EQ(again.GetParamInt("p_int", 0), 5);
    EXPECT_EQ(again.GetParamStr("p_str", ""), "five");
    EXPECT_EQ(again.GetParamFloat("p_float", 0.0f), 0.5f);
    // Neither date nor uptime was moved, so the full 600 seconds are left.
    EXPECT_FLOAT_EQ(again.GetTimer("bonus"), 600.0f);
}

TEST_F(StatsTest, ARaiseOnlyWriteThatDoesNotRaiseNeitherWritesNorSaves) {
    using Getter = int (Stats::*)() const;
    using Setter = void (Stats::*)(int);
    // The two pointer types pick the overload, as getter and setter have the same name.
    const struct {
        const char* key;
        Getter get;
        Setter set;
    } cases[] = {{"best_scores", &Stats::bestScores, &Stats::bestScores}, {"all_Gems", &Stats::allGems, &Stats::allGems}};
    Stats& s = Stats::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        (s.*c.set)(50);
        EXPECT_EQ(OnDisk().GetInt(c.key, -1), 50);

        fs::remove(PrefsFile());  // any save now would bring it back
        (s.*c.set)(50);
        (s.*c.set)(10);
        (s.*c.set)(-3);
        // The value alone proves nothing, since 50 reads the same with or without a save; the file
        // staying away does.
        EXPECT_FALSE(fs::exists(PrefsFile()));
        EXPECT_EQ((s.*c.get)(), 50);

        (s.*c.set)(51);
        EXPECT_EQ(OnDisk().GetInt(c.key, -1), 51);
    }
}

TEST_F(StatsTest, SpendCoinsOnlySpendsWhatThereIs) {
    // Having exactly enough counts: 100 of 100 leaves 0, while 101 of 100 spends nothing. A
    // negative need adds coins up to the top of int, so max - 5 with need -100 ends at max.
    const struct {
        int coins, need;
        bool spent;
        int left;
    } cases[] = {{100, 101, false, 100}, {100, 100, true, 0}, {100, 30, true, 70}, {0, 0, true, 0},
                 {std::numeric_limits<int>::max() - 5, -100, true, std::numeric_limits<int>::max()}};  // never wraps
    Stats& s = Stats::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, need " << c.need);
        s.coins(c.coins);
        EXPECT_EQ(s.SpendCoins(c.need), c.spent);
        EXPECT_EQ(s.coins(), c.left);
        // The default of -1 tells a key missing from the file apart from a saved 0.
        EXPECT_EQ(OnDisk().GetInt("num_coins", -1), c.left);
    }
}

TEST_F(StatsTest, GenericParameters) {
    Stats& s = Stats::Instance();
    EXPECT_FALSE(s.HasParam("ad_impr_rewarded"));
    // A counter without a key starts from 0, so adding 3 returns 3.
    EXPECT_EQ(s.ParamIncInt("ad_impr_rewarded", 3), 3);
    EXPECT_EQ(OnDisk().GetInt("ad_impr_rewarded", -1), 3);
    EXPECT_EQ(s.ParamIncInt("ad_impr_rewarded", 1), 4);
    // Adding 5 from here would pass the top of int by 4; the held value is returned and saved.
    s.SetParam("ad_impr_rewarded", std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(s.ParamIncInt("ad_impr_rewarded", 5), std::numeric_limits<int>::max()) << "a counter stops, it never wraps";
    EXPECT_EQ(OnDisk().GetInt("ad_impr_rewarded", -1), std::numeric_limits<int>::max());

    // A key read with another type than it holds gives the default.
    s.SetParam("text", "lots");
    s.SetParam("ratio", 1.5f);
    EXPECT_EQ(s.GetParamInt("text", 7), 7);
    EXPECT_EQ(s.GetParamFloat("text", 2.5f), 2.5f);
    EXPECT_EQ(s.GetParamInt("ratio", 7), 7);
    EXPECT_EQ(s.GetParamStr("ratio", "none"), "none");
    // The typed properties follow the same rule: num_coins now holds text, so coins() gives its
    // fresh 100.
    s.SetParam("num_coins", "many");
    EXPECT_EQ(s.coins(), 100);
}

TEST_F(StatsTest, TempVarsLiveInMemoryOnly) {
    Stats& s = Stats::Instance();
    EXPECT_EQ(s.GetTempVar("missing"), nullptr);
    EXPECT_EQ(s.GetTempVarInt("missing", 4), 4);
    // A name can exist without holding a number. The empty any counts as present for HasTempVar,
    // yet typed reads of it and of the null give the caller's default, as a missing name does.
    s.SetTempVar("empty", std::any{});
    s.SetTempVar("null", nullptr);
    EXPECT_TRUE(s.HasTempVar("empty"));
    EXPECT_EQ(s.GetTempVarInt("empty", 4), 4);
    EXPECT_EQ(s.GetTempVarInt("null", 4), 4);
    EXPECT_EQ(s.GetTempVarFloat("null", 0.5f), 0.5f);

    s.SetTempVar("n", 12);
    s.SetTempVar("f", 0.25f);
    s.SetTempVar("n", 13);  // replaces
    EXPECT_EQ(s.GetTempVarInt("n", 0), 13);
    EXPECT_EQ(s.GetTempVarFloat("f", 0.0f), 0.25f);
    EXPECT_EQ(std::any_cast<int>(*s.GetTempVar("n")), 13);

    // The wrong type is the caller's mistake: the default, and a line that says so.
    EXPECT_EQ(s.GetTempVarInt("f", -1), -1);
    EXPECT_EQ(TestEngine::LogLinesWith("temp var \"f\""), 1);

    EXPECT_EQ(OnDisk().HasKey("n"), false);
    t.Restart();
    EXPECT_FALSE(Stats::Instance().HasTempVar("n"));
    EXPECT_EQ(Stats::Instance().GetTempVarInt("n", 0), 0);
}

TEST_F(StatsTest, TimersRunOnTheTrustedClockAndKeepTheirKeyWhenRunOut) {
    Stats& s = Stats::Instance();
    EXPECT_FALSE(s.HasTimer("never"));
    // An unset timer may read slightly below zero, so the test accepts a range of under a second,
    // not an exact 0.
    const float unset = s.GetTimer("never");
    EXPECT_LE(unset, 0.0f);
    EXPECT_GT(unset, -1.0f);

    s.SetTimer("chest", 60);
    // The end time is stored, not the seconds left: 10:00:00 plus 60 s. What is left follows from
    // the clock at the read.
    EXPECT_EQ(OnDisk().GetString("timer_chest"), "2024-05-10T10:01:00");
    EXPECT_FLOAT_EQ(s.GetTimer("chest"), 60.0f);
    PassRealSeconds(0.25f);
    EXPECT_FLOAT_EQ(s.GetTimer("chest"), 59.75f);
    EXPECT_TRUE(s.HasTimer("chest"));

    device.now = device.now.AddSeconds(3600);  // the device clock does not count
    EXPECT_TRUE(s.HasTimer("chest"));

    // 0.25 and 59.75 make exactly 60, and with nothing left HasTimer already says no. GetTimer
    // then goes on below zero, to -10 ten seconds later.
    PassRealSeconds(59.75f);
    EXPECT_FALSE(s.HasTimer("chest"));
    PassRealSeconds(10.0f);
    EXPECT_FLOAT_EQ(s.GetTimer("chest"), -10.0f);
    EXPECT_FALSE(s.HasTimer("chest"));
    EXPECT_TRUE(s.HasParam("timer_chest"));
}

TEST_F(StatsTest, AnUnreadableTimerCountsAsRunOutAndIsSaidOnce) {
    Stats& s = Stats::Instance();
    s.SetParam("timer_daily", "10.05.2024 10:00");
    // Both this read and HasTimer meet the bad text, so a single log line shows that the second
    // stays quiet.
    EXPECT_EQ(s.GetTimer("daily"), 0.0f);
    EXPECT_FALSE(s.HasTimer("daily"));
    EXPECT_EQ(TestEngine::LogLinesWith("timer \"daily\""), 1);
    EXPECT_EQ(s.GetParamStr("timer_daily", ""), "10.05.2024 10:00") << "the stored text is kept as it was";
}

// A saved level, stage row index or counter the game cannot use (a
// hand-edited or damaged save) reads as the nearest it can, with one line
// naming the key. A level_Index of -1 activated no stage (the hero fell for
// ever), and a level at the end of an int overflowed in the HUD's next level.
TEST_F(StatsTest, SavedValuesOutOfRangeReadAsTheNearestTheGameCanUseSaidOnce) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    // A level is held between 1 and 1000000 and a level index between 0 and 1000000; the other
    // rows stop at 0 from below. Gems at the top of int stay as they are. Rows where saved equals
    // reads expect no log line.
    const struct {
        const char* key;
        int saved, reads;
        std::function<int(Stats&)> read;
    } cases[] = {
        {"curr_level", 0, 1, [](Stats& s) { return s.level(); }},
        {"curr_level", Min, 1, [](Stats& s) { return s.level(); }},
        {"curr_level", Max, 1000000, [](Stats& s) { return s.level(); }},
        {"curr_level", 7, 7, [](Stats& s) { return s.level(); }},
        {"level_Index", -1, 0, [](Stats& s) { return s.levelIndex(); }},
        {"level_Index", Max, 1000000, [](Stats& s) { return s.levelIndex(); }},
        {"curr_stage", -3, 0, [](Stats& s) { return s.stage(); }},
        {"num_coins", -5, 0, [](Stats& s) { return s.coins(); }},
        {"all_Gems", Min, 0, [](Stats& s) { return s.allGems(); }},
        {"all_Gems", Max, Max, [](Stats& s) { return s.allGems(); }},
        {"best_scores", -1, 0, [](Stats& s) { return s.bestScores(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        Prefs& saved = t.engine().GetPrefs();
        // Goes through Prefs, not a Stats setter, to put the raw number in the file; the restart
        // then makes Stats load it.
        saved.SetInt(c.key, c.saved);
        ASSERT_TRUE(saved.Save());
        t.Restart();
        Stats& s = Stats::Instance();
        // Read twice on purpose: the second read must give the same value without a second log
        // line.
        EXPECT_EQ(c.read(s), c.reads);
        EXPECT_EQ(c.read(s), c.reads);
        const std::string line = std::string("saved ") + c.key + " " + std::to_string(c.saved) + " is out of range";
        EXPECT_EQ(TestEngine::LogLinesWith(line), c.saved == c.reads ? 0 : 1) << "once, naming the key";
    }
}

TEST_F(StatsTest, DaysTurnAtLocalMidnightWhateverTheTimeOfTheFirstStart) {
    for (const char* start : {"2024-05-10T00:00:00", "2024-05-10T13:37:12", "2024-05-10T23:59:59"}) {
        SCOPED_TRACE(start);
        // Without the file the restart is a first start again, and first_start_day comes from the
        // new device time.
        fs::remove(PrefsFile());
        device.now = At(start);
        t.Restart();
        Stats& s = Stats::Instance();
        EXPECT_EQ(s.DaysFromStart(), 0);
        // For 13:37:12 this is 37368 s. The first pass stops half a second before midnight, and
        // one more second ends half a second after it.
        const double toMidnight = At("2024-05-11T00:00:00") - device.now;
        PassRealSeconds(static_cast<float>(toMidnight - 0.5));
        EXPECT_EQ(s.DaysFromStart(), 0);
        PassRealSeconds(1.0f);
        EXPECT_EQ(s.DaysFromStart(), 1);
        PassRealSeconds(86400.0f);
        EXPECT_EQ(s.DaysFromStart(), 2);
    }
}

TEST_F(StatsTest, DaysCountAcrossRelaunchesOnTheUptime) {
    EXPECT_EQ(Stats::Instance().DaysFromStart(), 0);
    // Quitting records the uptime and time the next start counts from, so it must come before the
    // clocks are moved.
    t.engine().Quit();
    device.now = At("2024-01-01T08:00:00");  // set back: it does not count
    device.uptimeMillis += 3LL * 86400 * 1000;
    t.Restart();
    EXPECT_EQ(Stats::Instance().DaysFromStart(), 3);
}

TEST_F(StatsTest, AnUnreadableFirstStartDayStartsTheCountAgain) {
    t.engine().GetPrefs().SetString("first_start_day", "Friday, 10 May 2024");
    t.engine().GetPrefs().Save();
    device.now = At("2024-06-01T09:00:00");
    // The unreadable day is replaced by the current one, which makes today day 0.
    EXPECT_EQ(Stats::Instance().DaysFromStart(), 0);
    EXPECT_EQ(OnDisk().GetString("first_start_day"), "2024-06-01");
    EXPECT_EQ(TestEngine::LogLinesWith("first_start_day"), 1);
}

}  // namespace
