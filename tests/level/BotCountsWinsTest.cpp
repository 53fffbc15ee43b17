#include <gtest/gtest.h>

#include "RingChaser.h"
#include "StageSession.h"
#include "ui/UIProc.h"

namespace {

// The stage bot's "won" is the player's: the run is won once the win window
// is on screen, not when the hero comes to rest on the platform. A landing
// that never opened the window (no way on, the level unpaid) used to count.
TEST(BotCountsWins, ALandingIsWonOnlyOnceTheWinWindowOpens) {
    StageSession session("assets", "scenes/main.json", 7);
    RingChaser steady(RingChaser::Steady());
    const int last = session.StageCount(1) - 1;

    const TryResult shown = session.Fly(1, last, steady, 1);
    EXPECT_EQ(shown.outcome, "won");
    EXPECT_TRUE(shown.won);

    // The same landing with nothing for it to open.
    ASSERT_NE(UIProc::Instance(), nullptr);
    UIProc::Instance()->m_wndGameWin.Reset();
    const TryResult unseen = session.Fly(1, last, steady, 1);
    EXPECT_EQ(unseen.outcome, "won_no_window");
    EXPECT_FALSE(unseen.won);
}

}  // namespace
