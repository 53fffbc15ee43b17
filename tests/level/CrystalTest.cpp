/*
 * Checks what happens when a crystal is taken: the placed model hides and a copy flies to the gem
 * icon in the HUD, and a magnet may pull the crystal before that. The tests call Check themselves
 * and step frames of 0.02 s, so flight times come out as whole numbers of frames. The copies
 * belong to a pool on the HUD, made ahead and used again, which is why the tests count the HUD's
 * children. Disabling the crystal's node and enabling it again plays the part of a restart.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/PlayerHero.h"
#include "level/Crystal.h"
#include "level/CrystalMagnet.h"
#include "level/FlyingCopies.h"
#include "platform/physics/BoxCollider.h"
#include "support/FakeRunUi.h"
#include "support/TestEngine.h"

namespace {

// A hero that only stands where the test puts it.
class StandingHero : public Component, public PlayerHero {
public:
    void Reset(const glm::vec3&, const glm::vec3&) override {}
    void onClick(bool) override {}
    glm::vec3 HeroPosition() const override { return GetNode()->Position(); }
    glm::vec3 BodyVelocity() const override { return glm::vec3(0.0f); }
};

// A crystal with its model, a game that is not running with a fake HUD, and a hero.
class Crystals : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = t.scene();
        Node* gameNode = scene.CreateNode("Game");
        gameNode->SetActive(false);
        game = gameNode->AddComponent<Game>();
        ui = FakeRunUi::Attach(*game);
        // The crystal stands at the origin, so its copy has 3 units to fly.
        ui->GemIcon()->SetPosition({3, 0, 0});
        hero = scene.CreateNode("Hero")->AddComponent<StandingHero>();
        // Out of the magnet's reach of 5 until the magnet test moves it closer.
        hero->GetNode()->SetPosition({0, 0, -20});
        game->m_hero = Ref<PlayerHero>::FromParts(hero, hero);
        Node* n = scene.CreateNode("Crystal");
        n->SetTag("Crystal");
        n->AddComponent<BoxCollider>()->SetTrigger(true);
        scene.CreateNode("Hit", n);
        scene.CreateNode("Mesh", n);
        crystal = n->AddComponent<Crystal>();
        crystal->m_particle = Ref<Node>(n->FindChild("Hit"));
        crystal->m_mesh = Ref<Node>(n->FindChild("Mesh"));
        crystal->m_ui_TakeAnimSpeed = 6.0f;
        // One frame for the crystal to start up, by which time the pool of copies must exist.
        t.Frames(1, 0.02f);
    }
    TestEngine t{false};
    Game* game = nullptr;
    FakeRunUi* ui = nullptr;
    StandingHero* hero = nullptr;
    Crystal* crystal = nullptr;
};

TEST_F(Crystals, ATakenCrystalSendsACopyIntoTheIconWhichEndsWithinFiveHundredthsAndHidesATenthLater) {
    // Counted with the pool already filled, so the same number at the end proves that a second
    // pick-up makes no new node.
    const size_t nodesBefore = ui->HudObject()->ChildCount();
    const auto* pool = ui->HudObject()->GetComponent<FlyingCopies>();
    ASSERT_NE(pool, nullptr) << "the copies are made when the stage starts";
    crystal->Check();
    EXPECT_FALSE(crystal->m_mesh->ActiveSelf()) << "the placed crystal hides as any scene object";
    Node* copy = crystal->m_go.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), ui->HudObject());
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->LocalScale(), glm::vec3(222.0f));
    // 3 units at 6 a second: half a second (25 frames), shrinking toward 100 meanwhile.
    int frames = 0;
    // The limit of 40 makes a copy that never arrives fail the count below instead of looping for
    // ever.
    while (crystal->m_move && frames < 40) {
        t.Frames(1, 0.02f);
        ++frames;
        if (frames == 10) {
            EXPECT_LT(copy->LocalScale().x, 222.0f);
        }
    }
    EXPECT_EQ(frames, 25);
    EXPECT_LT(glm::distance(copy->Position(), ui->GemIcon()->Position()), 0.05f);
    // The copy ends at exactly half its starting 222, not at the 100 it was shrinking toward.
    EXPECT_EQ(copy->LocalScale(), glm::vec3(111.0f));
    // Four frames are 0.08 s and two more make 0.12 s, so the hiding is caught on both sides of
    // 0.1 s.
    t.Frames(4, 0.02f);
    EXPECT_TRUE(copy->ActiveSelf());
    t.Frames(2, 0.02f);
    EXPECT_FALSE(copy->ActiveSelf()) << "hidden 0.1 s after it arrived";
    EXPECT_EQ(crystal->m_go.Get(), nullptr);

    // Taken again (after a restart), the same copy flies: nothing new is made.
    crystal->GetNode()->SetActive(false);
    crystal->GetNode()->SetActive(true);
    crystal->Check();
    EXPECT_EQ(crystal->m_go.Get(), copy);
    EXPECT_EQ(ui->HudObject()->ChildCount(), nodesBefore);
}

TEST_F(Crystals, ACopyStillFlyingWhenTheStageGoesIsHidden) {
    crystal->Check();
    Node* copy = crystal->m_go.Get();
    ASSERT_NE(copy, nullptr);
    // Three of the flight's 25 frames, so the copy is still on its way when the crystal goes.
    t.Frames(3, 0.02f);
    crystal->GetNode()->SetActive(false);
    EXPECT_FALSE(copy->ActiveSelf()) << "it would stay in the HUD, halfway";
    EXPECT_EQ(copy->Parent(), ui->HudObject());
}

TEST_F(Crystals, WithNoHudToFlyToNoCopyIsMade) {
    // Turned off only after SetUp, so the pool was already made: the HUD is looked for again when
    // the crystal is taken.
    ui->withHud = false;
    crystal->Check();
    EXPECT_FALSE(crystal->m_mesh->ActiveSelf());
    EXPECT_EQ(crystal->m_go.Get(), nullptr);
    EXPECT_FALSE(crystal->m_move);
}

TEST_F(Crystals, AMagnetPullsFromTheFrameAfterTheHeroComesCloseAndStopsTheFrameTheCrystalIsTaken) {
    auto* magnet = crystal->GetNode()->AddComponent<CrystalMagnet>();
    magnet->m_minDistancleToPlayer = 5.0f;
    magnet->m_speed = 10.0f;
    t.Frames(1, 0.02f);
    EXPECT_FALSE(magnet->m_startEffect) << "the hero is 20 away";
    // Just inside the reach of 5. This frame only notices the hero, and the movement starts in the
    // next one.
    hero->GetNode()->SetPosition({0, 0, -4.5f});
    t.Frames(1, 0.02f);
    EXPECT_TRUE(magnet->m_startEffect);
    EXPECT_EQ(crystal->GetNode()->Position(), glm::vec3(0.0f)) << "the pull begins in the next frame";
    t.Frames(1, 0.02f);
    // 10 units a second for 0.02 s is 0.2, toward the hero on the negative side.
    EXPECT_NEAR(crystal->GetNode()->Position().z, -0.2f, 1e-5f);
    crystal->Check();
    // The magnet learns that the crystal was taken during this frame, so the position to hold is
    // read after it.
    t.Frames(1, 0.02f);
    EXPECT_TRUE(magnet->m_stopMove);
    const glm::vec3 at = crystal->GetNode()->Position();
    t.Frames(3, 0.02f);
    EXPECT_EQ(crystal->GetNode()->Position(), at);

    // Enabling again must undo both the movement and the two flags, or a restarted crystal would
    // begin away from its place or never be pulled.
    crystal->GetNode()->SetActive(false);
    crystal->GetNode()->SetActive(true);
    EXPECT_EQ(crystal->GetNode()->Position(), glm::vec3(0.0f)) << "enabled again, back where it was placed";
    EXPECT_FALSE(magnet->m_startEffect);
    EXPECT_FALSE(magnet->m_stopMove);
}

}  // namespace
