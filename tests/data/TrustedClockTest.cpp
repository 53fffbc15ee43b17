#include <string>

#include <gtest/gtest.h>

#include "data/DateText.h"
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
    Prefs& prefs = t.engine().GetPrefs();

    // Plays a little, then quits at uptime 1000 s; returns the trusted time then.
    LocalDateTime EndPlayAtUptime1000() {
        TimeAntiCheat::Instance();
        t.engine().Frame(0.0f, 30.0f);
        const LocalDateTime end = TimeAntiCheat::Instance().Now();
        t.engine().Quit();
        return end;
    }
    void RelaunchAt(LocalDateTime deviceTime, int64_t uptimeSeconds) {
        device.now = deviceTime;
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
    t.engine().Frame(0.0f, 5.0f);
    device.uptimeMillis = 2'000'000;
    t.engine().Pause();
    t.engine().Resume();
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("last_os_lifetime", -1), 2000);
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RelaunchAt(deviceTime, c.uptimeAtStart);
        TimeAntiCheat& tac = TimeAntiCheat::Instance();
        EXPECT_EQ(tac.TimeDiff(), c.diff);
        EXPECT_EQ(tac.GetDebugStr(), c.debug);
        const LocalDateTime expected = c.diff > 0 ? end.AddSeconds(static_cast<double>(c.diff)) : deviceTime;
        EXPECT_EQ(DateText::FormatDateTime(tac.Now()), DateText::FormatDateTime(expected));
        t.engine().Frame(0.0f, 2.5f);
        EXPECT_DOUBLE_EQ(tac.Now() - expected, 2.5);
    }
}

TEST_F(TrustedClock, AnUnreadableLastGameTimeFollowsTheDeviceAndSaysSo) {
    prefs.SetInt("last_os_lifetime", 1000);
    prefs.SetString("last_game_time", "10/05/2024 12:00:30");
    prefs.Save();
    RelaunchAt(At("2024-05-11T07:00:00"), 4600);
    TimeAntiCheat& tac = TimeAntiCheat::Instance();
    EXPECT_EQ(tac.Now(), At("2024-05-11T07:00:00"));
    EXPECT_EQ(tac.TimeDiff(), 0);
    int lines = 0;
    for (const auto& line : DebugLog::Lines()) lines += line.find("last_game_time") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
