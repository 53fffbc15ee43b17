/*
 * Drives the skin unlock panel through its button handlers and checks what it stores, shows and
 * reports over time. PanelFixture builds the panel, its widgets and a catalogue of three skins by
 * hand; Offer sets the stored values and then has the panel show the next locked skin. A table
 * covers the plain get button at set moments of its animation, while PanelVideos covers the two
 * rewarded buttons with a video, without one and with a clip closed early. Game time moves as a
 * test runs the engine, so a check between two runs sees the panel at that exact moment.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "data/TimerCall.h"
#include "effects/CoinsUI.h"
#include "game/Game.h"
#include "platform/services/EventRecorder.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/UiInput.h"
#include "services/ADs.h"
#include "services/ADType.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"
#include "skins/SkinUnlockPanel.h"
#include "support/TestEngine.h"

namespace {

// The panel with its widgets, offering the second skin of a catalogue priced 0, 100, 200.
class PanelFixture {
public:
    TestEngine t;
    SkinBase* base = nullptr;
    SkinUnlockPanel* panel = nullptr;
    Game* game = nullptr;
    Node* coinsNode = nullptr;
    Node* tag = nullptr;

    PanelFixture() {
        Scene& s = t.scene();
        s.CreateNode("Timer")->AddComponent<TimerCall>();
        // A controller that never starts, for its crystal multiplier.
        Node* idle = s.CreateNode("Game");
        idle->SetActive(false);
        game = idle->AddComponent<Game>();
        base = s.CreateNode("Skins")->AddComponent<SkinBase>();
        for (int i = 0; i < 3; ++i) {
            Node* model = s.CreateNode("Skin" + std::to_string(i));
            Skin* skin = model->AddComponent<Skin>();
            skin->m_mesh = model;
            skin->m_UiSkin = Sprite::Whole(Texture::Load("sprites/skins/frost.png"));
            base->m_skinItems.push_back({Ref<Node>(model), i * 100});
        }
        Node* root = s.CreateNode("Panel");
        panel = root->AddComponent<SkinUnlockPanel>();
        panel->m_skinUiClosed = s.CreateNode("Closed", root)->AddComponent<Image>();
        panel->m_SkinUi = s.CreateNode("Fill", root)->AddComponent<Image>();
        tag = s.CreateNode("Tag", root);
        panel->m_Cost = s.CreateNode("Cost", tag)->AddComponent<TextLabel>();
        panel->m_gemCount = s.CreateNode("GetAmount", root)->AddComponent<TextLabel>();
        panel->m_gemCountX2 = s.CreateNode("X2Amount", root)->AddComponent<TextLabel>();
        coinsNode = s.CreateNode("Coins", root);
        CoinsUI* coins = coinsNode->AddComponent<CoinsUI>();
        coins->m_coinTemplate = &t.engine().Templates().Get("prefabs/coin.json");
        coins->m_startPoint = s.CreateNode("Start", coinsNode);
        panel->m_coinsUI = coins;
        // Each button node is named by the word Shown prints for it, so a renamed node changes the
        // expected strings.
        for (auto [field, name] : std::vector<std::pair<Ref<Node>*, const char*>>{
                 {&panel->m_btnGetSkin, "Get"}, {&panel->m_btnGetSkinX2, "X2"}, {&panel->m_btnNoThanks, "NoThanks"},
                 {&panel->m_btnUnlockSkin, "Unlock"}, {&panel->m_btnUnlockSkinX2, "UnlockX2"},
                 {&panel->m_UnlockText, "Unlocked"}, {&panel->m_btnTapToNext, "TapToNext"}, {&panel->m_Confetti, "Confetti"}})
            *field = s.CreateNode(name, root);
    }

    // The values go in before SetSkinUi, since the labels, price and fill are checked against them
    // as soon as it returns.
    void Offer(int paid, int gems, int multiplier) {
        Stats::Instance().SetParam(SkinBase::kCoinsKey, paid);
        Stats::Instance().gems(gems);
        game->m_gemMultiplyPrize = multiplier;
        panel->SetSkinUi(base->GetCloseSkinItem());
    }

    // Names of the active buttons in the order of this list, not of the scene: hence NoThanks
    // comes before UnlockX2 but after X2. The unlock text and the confetti are left out and
    // checked on their own.
    std::string Shown() const {
        std::string out;
        for (const Ref<Node>* b : {&panel->m_btnGetSkin, &panel->m_btnGetSkinX2, &panel->m_btnNoThanks, &panel->m_btnUnlockSkin,
                                   &panel->m_btnUnlockSkinX2, &panel->m_btnTapToNext})
            if ((*b)->ActiveSelf()) out += (out.empty() ? "" : " ") + (*b)->Name();
        return out;
    }
    std::string Cost() const { return panel->m_Cost->text(); }
    float Fill() const { return panel->m_SkinUi->fillAmount(); }
    // The start point is a lasting child of the same node, so it is taken off the count.
    size_t Coins() const { return coinsNode->ChildCount() - 1; }
    double Now() { return t.engine().GetClock().TimePrecise(); }
    void RunFor(double seconds) { t.RunUntil(Now() + seconds); }
};

// One row of the table, for a price of 100. The get amount is not just gems times multiplier: a
// reward that brings the skin close to its price is raised to the whole rest, so 70 + 20 = 90
// shows 30 and 75 + 5 = 80 shows 25, while 70 + 5 = 75 keeps 5. A reward of 0 is not raised, even
// at 75 paid.
struct PanelCase {
    int paid;
    int gems;
    int multiplier;
    // Offered:
    std::string getAmount;
    // After get:
    int progress;          // "skin_item_coins" (0 after an unlock)
    bool unlocked;
    std::string costFrom, costTo;  // the count, while the tag shows
    // UnlockX2 replaces X2 where twice the reward would cover what is left: 50 + 20 paid leaves 30
    // and the video is worth 40, whereas 70 + 5 leaves 25 against 10.
    std::string shown;     // at once
    std::string shownLater;  // 2 s on
    bool coins;
    float fill;            // where the fill settles
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << "price 100, " << c.paid << " paid, G = " << c.gems;
    if (c.multiplier != 1) *os << " x" << c.multiplier;
}

class PanelTable : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelTable, GetPaysOrUnlocksAndOffersWhatComesNext) {
    const PanelCase& c = GetParam();
    PanelFixture f;
    f.Offer(c.paid, c.gems, c.multiplier);
    EXPECT_EQ(f.Shown(), "Get");
    EXPECT_EQ(f.panel->m_gemCount->text(), c.getAmount);
    // Stays at twice the plain reward even when the get amount is raised: 70 paid with 20 gems
    // shows 30 and 40.
    EXPECT_EQ(f.panel->m_gemCountX2->text(), std::to_string(2 * c.gems * c.multiplier));
    EXPECT_EQ(f.Cost(), std::to_string(100 - c.paid));
    EXPECT_FLOAT_EQ(f.Fill(), c.paid / 100.0f);
    EXPECT_TRUE(f.tag->ActiveSelf());

    f.panel->onGetSkin();
    // The default of -1 makes a missing key fail where an expected 0 would otherwise hide it.
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, -1), c.progress);
    EXPECT_EQ(f.base->GetLastOpened(), c.unlocked ? 1 : 0);
    EXPECT_EQ(f.Shown(), c.shown);
    const double pressed = f.Now();

    // The price holds for half a second, then counts down over 0.7 s; the fill waits as long.
    f.RunFor(0.45);
    EXPECT_EQ(f.Cost(), c.costFrom);
    EXPECT_FLOAT_EQ(f.Fill(), c.paid / 100.0f);
    // Just past the end of the count at 0.5 + 0.7 = 1.2 s and still before the no-thanks button at
    // 2 s.
    f.t.RunUntil(pressed + 1.25);
    // An unlock fills the picture before the count ends, and the full picture hides the price tag.
    if (c.unlocked) {
        EXPECT_FALSE(f.tag->ActiveSelf());
    } else {
        EXPECT_EQ(f.Cost(), c.costTo);
    }
    f.t.RunUntil(pressed + 2.1);
    EXPECT_EQ(f.Shown(), c.shownLater);
    EXPECT_NEAR(f.Fill(), c.fill, 1e-4);
    // One burst is 25 coins whatever the amount; a reward of 0 sends none.
    EXPECT_EQ(f.Coins(), c.coins ? 25u : 0u);
    EXPECT_EQ(f.panel->m_UnlockText->ActiveSelf(), c.unlocked);
    EXPECT_EQ(f.panel->m_Confetti->ActiveSelf(), c.unlocked);
    EXPECT_EQ(f.tag->ActiveSelf(), !c.unlocked);
}

// Rows with 0 gems get no video button and go straight to TapToNext, with price and fill
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelTable,
    ::testing::Values(
        // paid, G, x | get shows | progress, unlocked | price from, to ("-": the tag has gone) | shown at once, 2 s on | coins | fill
        PanelCase{0, 20, 1, "20", 20, false, "100", "80", "X2", "X2 NoThanks", true, 0.2f},
        PanelCase{0, 10, 2, "20", 20, false, "100", "80", "X2", "X2 NoThanks", true, 0.2f},
        PanelCase{50, 20, 1, "20", 70, false, "50", "30", "UnlockX2", "NoThanks UnlockX2", true, 0.7f},
        PanelCase{70, 20, 1, "30", 0, true, "30", "-", "TapToNext", "TapToNext", true, 1.0f},
        PanelCase{75, 20, 1, "25", 0, true, "25", "-", "TapToNext", "TapToNext", true, 1.0f},
        PanelCase{0, 5, 1, "5", 5, false, "100", "95", "X2", "X2 NoThanks", true, 0.05f},
        PanelCase{50, 5, 1, "5", 55, false, "50", "45", "X2", "X2 NoThanks", true, 0.55f},
        PanelCase{70, 5, 1, "5", 75, false, "30", "25", "X2", "X2 NoThanks", true, 0.75f},
        PanelCase{75, 5, 1, "25", 0, true, "25", "-", "TapToNext", "TapToNext", true, 1.0f},
        PanelCase{0, 0, 1, "0", 0, false, "100", "100", "TapToNext", "TapToNext", false, 0.0f},
        PanelCase{50, 0, 1, "0", 50, false, "50", "50", "TapToNext", "TapToNext", false, 0.5f},
        PanelCase{70, 0, 1, "0", 70, false, "30", "30", "TapToNext", "TapToNext", false, 0.7f},
        PanelCase{75, 0, 1, "0", 75, false, "25", "25", "TapToNext", "TapToNext", false, 0.75f}),
    [](const ::testing::TestParamInfo<PanelCase>& param) {
        const PanelCase& c = param.param;
        return "Paid" + std::to_string(c.paid) + "G" + std::to_string(c.gems) +
               (c.multiplier != 1 ? "x" + std::to_string(c.multiplier) : std::string());
    });

// One string per event, as channel:name and the dumped params if there are any. The comparison is
// on text, so the order of the keys counts: level before day for an unlock, day before level for a
// refusal.
std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : EventRecorder::Reported()) {
        // The level's start and the remote settings' completion come with the engine, not the panel.
        if (e.name == "LEVEL_START" || e.name == "level_start" || e.name == "REMOTE_SETTINGS_UPDATED") continue;
        out.push_back(e.channel + ":" + e.name + (e.params.is_null() ? "" : " " + e.params.dump()));
    }
    return out;
}

class PanelVideos : public ::testing::Test {
protected:
    PanelFixture f;
    // The list is emptied last, so events from building the fixture do not show up in a test.
    // Level 4 is what the expected params carry.
    void SetUp() override {
        Stats::Instance().level(4);
        EventRecorder::Clear();
    }
    // With the development flag set a rewarded button pays within the call; in the test without a
    // video the same press is refused.
    void Videos(bool available) { f.t.engine().GetClock().SetDevelopmentBuild(available); }
};

TEST_F(PanelVideos, X2RewardPaysTwiceTheRewardMoreAndLeavesOnlyTapToContinue) {
    Videos(true);
    f.Offer(0, 20, 1);
    f.panel->onGetSkin();
    // Past the 1.2 s of the count but before no-thanks appears at 2 s, so that button is still
    // pending when the video pays.
    f.RunFor(1.3);
    EXPECT_EQ(f.Cost(), "80");
    f.panel->onGetSkinX2();
    // 20 from the get button and 2 * 20 from the video; the price then counts from 80 to 40.
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, -1), 60);
    EXPECT_EQ(f.Shown(), "TapToNext");
    f.RunFor(2.0);
    EXPECT_EQ(f.Shown(), "TapToNext") << "the pending no-thanks was cancelled";
    EXPECT_EQ(f.Cost(), "40");
    EXPECT_NEAR(f.Fill(), 0.6f, 1e-4);
    // Two bursts of 25, one for each payment.
    EXPECT_EQ(f.Coins(), 50u);
    EXPECT_EQ(Events(), std::vector<std::string>{
                            R"(tracker:video_ads_watch {"ad_type":"rewarded","placement":"skinx2"})"});
}

TEST_F(PanelVideos, UnlockRewardUnlocksAtOnce) {
    Videos(true);
    f.Offer(50, 20, 1);
    f.panel->onGetSkin();
    ASSERT_EQ(f.Shown(), "UnlockX2");
    f.panel->onSkinUnlockRewarded();
    EXPECT_EQ(f.base->GetLastOpened(), 1);
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, -1), 0);
    EXPECT_EQ(f.Shown(), "TapToNext");
    f.RunFor(2.5);
    EXPECT_EQ(f.Shown(), "TapToNext");
    EXPECT_FALSE(f.tag->ActiveSelf());
    EXPECT_FLOAT_EQ(f.Fill(), 1.0f);
    EXPECT_TRUE(f.panel->m_UnlockText->ActiveSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"(tracker:video_ads_watch {"ad_type":"rewarded","placement":"unlockskin"})",
                            R"(analytics:REWARDED_SKIN_UNLOCK {"level":4,"day":0})"}));
}

// The mediation SDK's own clip, as a player meets it: closed early it gives
// nothing; watched to its end it pays.
TEST_F(PanelVideos, TheMediationClipRewardsOnlyWhenWatchedToItsEnd) {
    ServiceSettings s = ServiceSettings::Get();
    s.adNetwork = ServiceSettings::AdNetwork{};  // 1.5 s to load, 8 s clips closable after 3 s
    ServiceSettings::Set(s);
    UiInput ui;
    ui.Attach(f.t.engine().GetInput());
    ADs::Init(ADType::Rewarded, false);
    // Longer than the 1.5 s a clip takes to load, so one is ready before the button is pressed.
    f.RunFor(2.5);

    f.Offer(50, 20, 1);
    f.panel->onGetSkin();
    ASSERT_EQ(f.Shown(), "UnlockX2");
    f.panel->onSkinUnlockRewarded();
    // Past the 3 s after which the clip can be closed, short of its 8 s end.
    f.RunFor(4.0);
    ASSERT_TRUE(f.t.engine().GetInput().ClickWidget("RewardedVideo/Close"));
    f.RunFor(2.5);
    EXPECT_EQ(f.base->GetLastOpened(), 0) << "closed before its end";
    EXPECT_EQ(f.Shown(), "NoThanks UnlockX2");
    f.panel->onSkinUnlockRewarded();
    f.RunFor(9.0);
    ASSERT_TRUE(f.t.engine().GetInput().ClickWidget("RewardedVideo/Close"));
    f.RunFor(0.1);
    EXPECT_EQ(f.base->GetLastOpened(), 1);
    EXPECT_EQ(f.Shown(), "TapToNext");

    f.RunFor(2.5);
    // The target is now the third skin, priced 200, so the video's 40 on top of 20 leaves it
    // locked.
    f.Offer(0, 20, 1);
    f.panel->onGetSkin();
    f.RunFor(1.3);
    const int before = Stats::Instance().GetParamInt(SkinBase::kCoinsKey, -1);
    f.panel->onGetSkinX2();
    f.RunFor(9.0);
    ASSERT_TRUE(f.t.engine().GetInput().ClickWidget("RewardedVideo/Close"));
    f.RunFor(0.1);
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, -1), before + 40);
    EXPECT_EQ(f.Shown(), "TapToNext");
    std::vector<std::string> placements;
    // Cuts each watch event to the text after its last colon, the placement with the closing
    // brace. Two entries for three clips: the one closed early is not reported.
    for (const std::string& e : Events())
        if (e.find("video_ads_watch") != std::string::npos) placements.push_back(e.substr(e.rfind(':') + 1));
    EXPECT_EQ(placements, (std::vector<std::string>{R"("unlockskin"})", R"("skinx2"})"}));
    ui.Detach(f.t.engine().GetInput());
    ServiceSettings::Reset();
}

TEST_F(PanelVideos, WithoutAVideoNothingChangesAndNoRewardedIsSent) {
    Videos(false);
    f.Offer(0, 20, 1);
    f.panel->onGetSkin();
    f.panel->onGetSkinX2();
    EXPECT_EQ(Stats::Instance().GetParamInt(SkinBase::kCoinsKey, -1), 20);
    EXPECT_EQ(f.Shown(), "X2");
    f.RunFor(2.1);
    EXPECT_EQ(f.Shown(), "X2 NoThanks");

    f.Offer(50, 20, 1);
    f.panel->onGetSkin();
    f.panel->onSkinUnlockRewarded();
    EXPECT_EQ(f.base->GetLastOpened(), 0);
    EXPECT_EQ(f.Shown(), "UnlockX2");
    // One refusal for each of the two presses.
    const std::string none = R"(analytics:NO_REWARDED {"day":0,"level":4})";
    EXPECT_EQ(Events(), (std::vector<std::string>{none, none}));
}

TEST(PanelLeaving, StopsTheCountAndTheFillWhereTheyAre) {
    PanelFixture f;
    f.Offer(0, 20, 1);
    f.panel->onGetSkin();
    // 0.06 s into the count, which starts after the 0.5 s hold, so both animations are caught
    // midway.
    f.RunFor(0.56);
    const std::string counting = f.Cost();
    const float filling = f.Fill();
    f.panel->GetNode()->SetActive(false);
    f.RunFor(1.5);
    EXPECT_EQ(f.Cost(), counting);
    EXPECT_EQ(f.Fill(), filling);
    // The fill for this payment ends at 20 / 100 = 0.2; one already there would make the
    // equalities above prove nothing.
    EXPECT_LT(filling, 0.2f);
}

}  // namespace
