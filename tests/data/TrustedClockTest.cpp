/*
 * Checks the clock that TimeAntiCheat keeps from the device's uptime. On a first run it starts at
 * the device's time and then moves with the uptime alone. Quitting or pausing stores the uptime in
 * whole seconds together with the clock's time. The next start adds the uptime gained since then
 * to the stored time; if the uptime has not grown, or the stored text cannot be read, it starts
 * from the device's time again.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "data/DateText.h"
#include "data/Stats.h"
#include "data/TimeAntiCheat.h"
#include "platform/app/DebugLog.h"
#include "support/FakeDeviceClock.h"
#include "support/TestEngine.h"

namespace {

LocalDateTime At(const char* text) { return DateText::ParseDateTime(text).value(); }

class TrustedClock : public ::testing::Test {
protected:
    FakeDeviceClock device{At("2024-05-10T12:00:00"), 1'000'000};  // up 1000 s
    TestEngine t;
    // Bound once, when the fixture is built. The test that relaunches in a loop asks the engine
    // for its Prefs again in each pass.
    Prefs& prefs = t.engine().GetPrefs();

    // Time passes on the device's monotonic clock, which the trusted clock follows.
    void Pass(double seconds) { device.uptimeMillis += std::llround(seconds * 1000.0); }

    // Plays a little, then quits at uptime 1000 s; returns the trusted time then.
    LocalDateTime EndPlayAtUptime1000() {
        device.uptimeMillis = 970'000;
        t.Restart();
        // Asked for before the 30 s pass so that the clock starts at uptime 970. Created
        // afterwards, it would start from the unmoved device time and miss those seconds.
        TimeAntiCheat::Instance();
        Pass(30.0);
        const LocalDateTime end = TimeAntiCheat::Instance().Now();
        t.engine().Quit();
        return end;
    }
    void RelaunchAt(LocalDateTime deviceTime, int64_t uptimeSeconds) {
        device.now = deviceTime;
        // The extra 250 ms shows that uptimes are compared in whole seconds: 4600.25 s against a
        // stored 1000 still gives a difference of 3600.
        device.uptimeMillis = uptimeSeconds * 1000 + 250;
        t.Restart();
    }
};

TEST_F(TrustedClock, TheFirstRunFollowsTheDeviceAndTheClockOutlivesSceneReloads) {
    TimeAntiCheat& tac = TimeAntiCheat::Instance();
    EXPECT_EQ(tac.Now(), device.now);
    EXPECT_EQ(tac.TimeDiff(), 0);
    EXPECT_EQ(tac.GetDebugStr(), "");
    EXPECT_EQ(tac.SystemUptime(), 1000);
    EXPECT_EQ(&TimeAntiCheat::Instance(), &tac);
    ASSERT_NE(t.scene().FindByName("TimeAntiCheat_SINGLETON"), nullptr);

    // The singleton's node has to survive this, and Instance() must return the same object, not a
    // new one.
    t.scene().UnloadAll();
    EXPECT_EQ(&TimeAntiCheat::Instance(), &tac);
    EXPECT_NE(t.scene().FindByName("TimeAntiCheat_SINGLETON"), nullptr);
}

TEST_F(TrustedClock, EndOfPlayRecordsUptimeAndTrustedTime) {
    const LocalDateTime end = EndPlayAtUptime1000();
    Prefs onDisk(t.dataDir() + "/prefs.json");
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("last_os_lifetime", -1), 1000);
    EXPECT_EQ(onDisk.GetString("last_game_time"), "2024-05-10T12:00:30");
    EXPECT_EQ(DateText::FormatDateTime(end), "2024-05-10T12:00:30");

    // Going to the background records them too (and the engine saves then).
    Pass(5.0);
    t.engine().Pause();
    t.engine().Resume();
    // This Prefs holds what it read earlier, so it must load again to see the values written by
    // the pause.
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("last_os_lifetime", -1), 1005);
    EXPECT_EQ(onDisk.GetString("last_game_time"), "2024-05-10T12:00:35");
}

TEST_F(TrustedClock, TheNextStartIsRebuiltFromTheUptimeUnlessTheDeviceRestarted) {
    const struct {
        const char* name;
        int64_t uptimeAtStart;
        int64_t diff;
        const char* debug;
    } cases[] = {
        {"an hour later", 4600, 3600, " Diff: 3600\n RealTime: 0"},
        {"rebooted", 900, 0, "\nREBOOT DEVICE!"},
        {"same uptime counts as a reboot", 1000, 0, "\nREBOOT DEVICE!"},
    };
    const LocalDateTime end = EndPlayAtUptime1000();
    // The device clock says anything at all: set back a year.
    const LocalDateTime deviceTime = At("2023-05-10T08:00:00");
    // No pass quits, so each one starts from the same stored 1000 s and 12:00:30. An uptime of
    // 4600 gives 13:00:30; 900 and 1000 give the device's time of a year ago.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RelaunchAt(deviceTime, c.uptimeAtStart);
        TimeAntiCheat& tac = TimeAntiCheat::Instance();
        EXPECT_EQ(tac.TimeDiff(), c.diff);
        EXPECT_EQ(tac.GetDebugStr(), c.debug);
        const LocalDateTime expected = c.diff > 0 ? end.AddSeconds(static_cast<double>(c.diff)) : deviceTime;
        EXPECT_EQ(DateText::FormatDateTime(tac.Now()), DateText::FormatDateTime(expected));
        Pass(2.5);
        EXPECT_DOUBLE_EQ(tac.Now() - expected, 2.5);
    }
}

TEST_F(TrustedClock, AnUnreadableLastGameTimeFollowsTheDeviceAndSaysSo) {
    prefs.SetInt("last_os_lifetime", 1000);
    prefs.SetString("last_game_time", "10/05/2024 12:00:30");
    prefs.Save();
    // The uptime has grown by 3600 s, so with readable text this would be an hour's difference;
    // the bad text alone makes it 0.
    RelaunchAt(At("2024-05-11T07:00:00"), 4600);
    TimeAntiCheat& tac = TimeAntiCheat::Instance();
    EXPECT_EQ(tac.Now(), At("2024-05-11T07:00:00"));
    EXPECT_EQ(tac.TimeDiff(), 0);
    int lines = 0;
    for (const auto& line : DebugLog::Lines()) lines += line.find("last_game_time") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TrustedClock, AnHourInTheBackgroundCountsWhateverTheFrameLoopDid) {
    TimeAntiCheat& tac = TimeAntiCheat::Instance();
    // Frames of a windowed run: each one's real time cut to 0.25 s, none while paused.
    for (int i = 0; i < 40; ++i) {
        Pass(0.5);
        t.engine().Frame(0.25f, 0.25f);
    }
    t.engine().Pause();
    Pass(3600.0);
    // The 40 frames took 20 s of uptime although they reported only 10 s, and the pause took 3600
    // s, hence 3620. A clock that summed frame times would be far behind.
    device.now = device.now.AddSeconds(3620.0);
    t.engine().Resume();
    EXPECT_NEAR(tac.Now() - device.now, 0.0, 1.0);
    t.engine().Quit();

    Pass(60.0);
    device.now = device.now.AddSeconds(60.0);
    t.Restart();
    EXPECT_NEAR(TimeAntiCheat::Instance().Now() - device.now, 0.0, 1.0);
}

TEST_F(TrustedClock, StoredTimesOutOfRangeAreWrittenAsTheNearestOneThatReadsBack) {
    const struct {
        const char* name;
        const char* stored;
        const char* written;  // at the end of the next run, an hour of uptime later
        int day;
    } cases[] = {
        {"far future", "9999-12-31T23:30:00", "9999-12-31T23:59:59", 2913044},
        {"far past", "0001-01-01T00:00:00", "0001-01-01T01:00:00", 0},
    };
    // An hour after 23:30 on the last day of 9999 is 00:30 on the day after, and the day count of
    // 2913044 uses that running time. Only the written text is held at 23:59:59. In the far past
    // the count would be negative and is held at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs& before = t.engine().GetPrefs();
        before.SetString("first_start_day", "2024-05-10");
        before.SetInt("last_os_lifetime", 1000);
        before.SetString("last_game_time", c.stored);
        before.Save();
        RelaunchAt(At("2024-05-11T07:00:00"), 4600);
        EXPECT_EQ(Stats::Instance().DaysFromStart(), c.day) << "never negative";
        t.engine().Quit();
        EXPECT_EQ(t.engine().GetPrefs().GetString("last_game_time"), c.written);
        // One second above the 4600 just stored. Had the text not been readable, the difference
        // would be 0.
        RelaunchAt(At("2024-05-11T07:00:00"), 4601);
        EXPECT_EQ(TimeAntiCheat::Instance().TimeDiff(), 1) << "the written time reads back";
    }
}

}  // namespace
