/*
 * Checks that the finish strip bursts into pieces when the hero meets it and that the pieces are
 * cleared later. SetUp builds a template plane of four pieces, a strip that refers to it, and a
 * game whose hero is a stub with a fixed velocity. The tests call Check directly and then follow
 * the burst through the shared list SceneObject::m_brokenParts.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "level/BrokenFinishEffect.h"
#include "level/SceneObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/StubHero.h"
#include "support/TestEngine.h"

namespace {

// A finish strip across the centre line and a hero flying into it.
class FinishStrip : public ::testing::Test {
protected:
    void SetUp() override {
        // A new recorder for each test, so the count of impacts starts from zero.
        Haptics::SetBackend(std::make_unique<RecordingHaptics>());
        Node* gameNode = t.scene().CreateNode("game");
        gameNode->SetActive(false);
        Game* game = gameNode->AddComponent<Game>();
        hero = t.scene().CreateNode("hero")->AddComponent<StubHero>();
        // One unit before the strip and flying along +z, which is the direction the pieces are
        // expected to take.
        hero->GetNode()->SetPosition({0, 2, -1});
        hero->velocity = {0, 0, 20};
        game->m_hero = Ref<PlayerHero>::FromParts(hero, hero);

        Node* holder = t.scene().CreateNode("templates");
        // An inactive parent keeps the template's own pieces out of the scene's physics.
        holder->SetActive(false);
        Node* plane = t.scene().CreateNode("plane", holder);
        // Evenly spread about the centre with none at x 0, so each piece has a definite side for
        // the test of its sideways velocity.
        for (float x : {-2.0f, -0.5f, 0.5f, 2.0f}) {
            Node* piece = t.scene().CreateNode("piece", plane);
            piece->SetTag("FinishBrokenPart");
            piece->SetLocalPosition({x, 0, 0});
            piece->AddComponent<BoxCollider>()->SetSize({1.4f, 0.6f, 0.1f});
            // Without gravity, an upward velocity can be put down to the burst alone.
            piece->AddComponent<RigidBody>()->SetUseGravity(false);
        }
        strip = t.scene().CreateNode("strip");
        strip->SetPosition({0, 2, 0});
        effect = strip->AddComponent<BrokenFinishEffect>();
        effect->m_BrokenFinishPlane = Ref<Node>(plane);
        // Reaches well past the outermost pieces, which stand 2 units from the centre.
        effect->radius = 5;
        effect->power = 0.5f;
        effect->upwards = 1;
        t.RunUntil(0.5);  // haptic pulses are spaced from the start of the clock
    }
    TestEngine t{false};
    StubHero* hero = nullptr;
    Node* strip = nullptr;
    BrokenFinishEffect* effect = nullptr;
};

TEST_F(FinishStrip, TheStripBurstsAwayFromTheHeroAndGoes) {
    effect->Check();
    EXPECT_FALSE(strip->ActiveSelf());
    ASSERT_EQ(SceneObject::m_brokenParts.size(), 1u);
    EXPECT_EQ(Haptics::Recorder()->Impacts().size(), 1u);
    // Gives the physics time to turn the burst into velocities before they are read.
    t.Frames(2, 0.02f);
    Node* burst = SceneObject::m_brokenParts.front().Get();
    ASSERT_NE(burst, nullptr);
    for (size_t i = 0; i < burst->ChildCount(); ++i) {
        const glm::vec3 v = burst->Child(i)->GetComponent<RigidBody>()->Velocity();
        const float x = burst->Child(i)->Position().x;
        EXPECT_GT(v.z, 5.0f) << "forward, with the hero";
        EXPECT_EQ(v.x > 0, x > 0) << "to its own side";
        EXPECT_GT(v.y, 0.0f) << "lifted by the upward modifier";
    }
}

TEST_F(FinishStrip, TheBurstIsClearedWithTheRestOfTheDebris) {
    effect->Check();
    // This reference does not keep the node alive: it turns false once the burst is destroyed.
    Ref<Node> burst = SceneObject::m_brokenParts.front();
    Node* n = t.scene().CreateNode("any");
    n->AddComponent<BoxCollider>();
    // A scene object coming to life is what sweeps away the debris left in the list.
    n->AddComponent<SceneObject>();
    t.Frames(1);
    EXPECT_FALSE(burst);
}

}  // namespace
