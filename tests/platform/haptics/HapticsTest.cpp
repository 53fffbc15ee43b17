/*
 * These tests check that Haptics passes impacts to its backend only while switched on, and that
 * the rumble backend grades them. The backend and the switch are global, so the first test
 * installs a recorder, reads it, then shuts it down.
 */
#include <gtest/gtest.h>

#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/haptics/RumbleHaptics.h"
#include "support/TestEngine.h"

TEST(Haptics, ImpactsAreFeltWithTheirTimeWhileSwitchedOn) {
    TestEngine t(false);
    Haptics::SetBackend(std::make_unique<RecordingHaptics>());
    Haptics::SetEnabled(true);
    t.Frames(3);
    Haptics::Light();
    Haptics::SetEnabled(false);
    // Dropped, not kept for later: the second recorded impact is the Medium one.
    Haptics::Heavy();
    Haptics::SetEnabled(true);
    Haptics::Medium();
    // This refers to the recorder's own list, so it is read before Shutdown.
    const auto& felt = Haptics::Recorder()->Impacts();
    ASSERT_EQ(felt.size(), 2u);
    EXPECT_EQ(felt[0].strength, HapticImpact::Light);
    // Three frames of a sixtieth of a second make 0.05.
    EXPECT_NEAR(felt[0].time, 0.05, 1e-6);
    EXPECT_EQ(felt[1].strength, HapticImpact::Medium);
    Haptics::Shutdown();
    Haptics::Heavy();  // no backend: nothing, and no crash
    EXPECT_EQ(Haptics::Recorder(), nullptr);
}

TEST(Haptics, HeavierImpactsRumbleStrongerAndLonger) {
    const HapticImpact order[] = {HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy};
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(RumbleHaptics::StrengthOf(order[i]), RumbleHaptics::StrengthOf(order[i - 1]));
        EXPECT_GT(RumbleHaptics::MillisecondsOf(order[i]), RumbleHaptics::MillisecondsOf(order[i - 1]));
    }
    EXPECT_LE(RumbleHaptics::StrengthOf(HapticImpact::Heavy), 1.0f);
    RumbleHaptics none;
    none.Impact(HapticImpact::Heavy);  // without a controller nothing happens
}
