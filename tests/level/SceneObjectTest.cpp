/*
 * Hits a breakable crate through Check and looks at what changes: its effect node, collider,
 * model, the sound played and the debris that flies off. The fixture wires a stub hero into the
 * game instance, because the debris takes its speed from the hero, and routes audio to a recorder.
 * Debris is kept in a static list on SceneObject, shared by every object, so enabling one object
 * also clears what another left behind. Tests set the hero's velocity before Check and run frames
 * before reading motion or destruction.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/SoundsMan.h"
#include "game/Game.h"
#include "level/SceneObject.h"
#include "platform/app/Random.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "support/StubHero.h"
#include "support/TestEngine.h"

namespace {

MeshHandle Cube() {
    auto m = std::make_shared<MeshData>();
    // The three low bits of the index choose the sign of x, y and z, so corner 5 (binary 101) lies
    // at (0.2, -0.2, 0.2).
    for (int i = 0; i < 8; ++i) m->positions.push_back({i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f});
    // Twelve triangles, two for each face, index the corners by that numbering; changing the order
    // of the positions would break the faces.
    m->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    m->ComputeBounds();
    return m;
}

// A breakable crate at the world's centre line, with a hit effect, a model and
// a broken version of three pieces at x = -1, 0 and +1.
class Breakable : public ::testing::Test {
protected:
    void SetUp() override {
        Node* gameNode = t.scene().CreateNode("game");
        gameNode->SetActive(false);  // only its instance is wanted
        Game* game = gameNode->AddComponent<Game>();
        hero = t.scene().CreateNode("hero")->AddComponent<StubHero>();
        game->m_hero = Ref<PlayerHero>::FromParts(hero, hero);

        // Templates sleep under an inactive holder; their own flag is what copies get.
        Node* holder = t.scene().CreateNode("templates");
        holder->SetActive(false);
        broken = t.scene().CreateNode("broken template", holder);
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            Node* piece = t.scene().CreateNode("piece", broken);
            piece->SetLocalPosition({x, 0, 0});
            piece->AddComponent<MeshFilter>()->SetMesh(Cube());
        }
        crateNode = t.scene().CreateNode("crate");
        // The crate sleeps while its parts are attached and its references filled in. Activating
        // it afterwards lets its first enable find the effect, model and broken version in place.
        crateNode->SetActive(false);
        Node* particle = t.scene().CreateNode("hit", crateNode);
        Node* mesh = t.scene().CreateNode("mesh", crateNode);
        crateNode->AddComponent<BoxCollider>()->SetTrigger(true);
        crate = crateNode->AddComponent<SceneObject>();
        crate->m_particle = Ref<Node>(particle);
        crate->m_mesh = Ref<Node>(mesh);
        crate->m_brokenPart = Ref<Node>(broken);
        crateNode->SetActive(true);
        // The recorder keeps the clips that were played, so a test can check the sound without an
        // audio device.
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        SoundsMan::MuteSFX(false);
        Node* sounds = t.scene().CreateNode("sounds");
        sounds->AddComponent<SoundsMan>();
        t.scene().CreateNode("crate", sounds)->AddComponent<AudioSource>()->m_clip = "crate";
        // One frame lets the new components start before a test touches them.
        t.Frames(1);
    }
    // Collects the bodies of the pieces from all debris in the shared list, in the order of the
    // template's children, and skips entries whose node is already gone. The template pieces carry
    // only a mesh, so the bodies found here were added by the shattering.
    std::vector<RigidBody*> Pieces() const {
        std::vector<RigidBody*> out;
        for (auto& part : SceneObject::m_brokenParts)
            if (Node* p = part.Get())
                for (size_t i = 0; i < p->ChildCount(); ++i) out.push_back(p->Child(i)->GetComponent<RigidBody>());
        return out;
    }

    TestEngine t{false};
    StubHero* hero = nullptr;
    Node* broken = nullptr;
    Node* crateNode = nullptr;
    SceneObject* crate = nullptr;
};

TEST_F(Breakable, AHitShowsTheEffectStopsCollidingHidesTheModelAndShatters) {
    hero->velocity = {0, 0, 20};
    crate->Check();
    EXPECT_TRUE(crate->m_particle->ActiveSelf());
    EXPECT_FALSE(crateNode->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_FALSE(crate->m_mesh->ActiveSelf());
    ASSERT_EQ(SceneObject::m_brokenParts.size(), 1u);
    EXPECT_EQ(Pieces().size(), 3u);
    ASSERT_EQ(Audio::Recorder()->PlayedSounds().size(), 1u);
    EXPECT_EQ(Audio::Recorder()->PlayedSounds()[0].clip, "crate");
}

TEST_F(Breakable, DebrisFliesForwardWithTheHeroAndAwayFromTheCentreLineAPieceOnItGoingLeft) {
    hero->velocity = {0, 0, 20};
    crate->Check();
    t.Frames(1);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    // The middle piece has no side of its own and is expected to go left. The order matches the
    // one in which SetUp creates the pieces.
    const float expectedSide[] = {-1, -1, 1};  // x = -1, 0, +1
    for (size_t i = 0; i < pieces.size(); ++i) {
        const glm::vec3 v = pieces[i]->Velocity();
        EXPECT_EQ(v.x > 0 ? 1.0f : -1.0f, expectedSide[i]) << "piece " << i;
        // At a hero speed of 20 the factors 0.5 and 1.4 give 10 to 28. The limits are widened by a
        // tenth, to 9 and 30.8, as a frame of physics has passed since the launch.
        EXPECT_GT(v.z, 20 * 0.5f * 0.9f) << "forward at 0.5 to 1.4 times the hero's speed";
        EXPECT_LT(v.z, 20 * 1.4f * 1.1f);
        EXPECT_GT(glm::length(pieces[i]->AngularVelocity()), 10.0f) << "it spins";
    }
}

TEST_F(Breakable, AtForwardSpeedZeroThePiecesOnlyFallSpinAndShrink) {
    crate->Check();
    // 1.2 seconds take the pieces past the end of their one-second shrink, so the scale can be
    // compared with its final value.
    t.RunUntil(1.2);
    for (RigidBody* p : Pieces()) {
        EXPECT_NEAR(p->Velocity().x, 0.0f, 1e-3f);
        EXPECT_NEAR(p->Velocity().z, 0.0f, 1e-3f);
        EXPECT_LT(p->Velocity().y, -5.0f) << "falling";
        EXPECT_NEAR(p->GetNode()->LocalScale().x, 0.5f, 1e-4f) << "shrunk to half within a second";
    }
}

TEST_F(Breakable, SettingAnyObjectUpAgainClearsAllDebrisAndRestoresIt) {
    hero->velocity = {0, 0, 20};
    crate->Check();
    // The reference is taken before the list is emptied; it later turns false, which proves that
    // the node itself was destroyed and not just forgotten.
    Ref<Node> debris = SceneObject::m_brokenParts.front();
    crateNode->SetLocalPosition({0, 3, 0});  // moved by whatever hit it
    // Another object's enable is enough.
    Node* ring = t.scene().CreateNode("ring");
    ring->AddComponent<BoxCollider>();
    ring->AddComponent<SceneObject>();
    // Destruction takes effect at the end of a frame, so the debris can only be checked after one
    // has run.
    t.Frames(1);
    EXPECT_FALSE(debris);
    EXPECT_TRUE(SceneObject::m_brokenParts.empty());

    // Switching the node off and on gives the crate a new enable, which undoes the hit. The crate
    // was created at the origin, so the offset of 3 must be gone.
    crateNode->SetActive(false);
    crateNode->SetActive(true);
    EXPECT_EQ(crateNode->LocalPosition(), glm::vec3(0)) << "back where it was set up";
    EXPECT_TRUE(crateNode->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_FALSE(crate->m_particle->ActiveSelf());
    EXPECT_TRUE(crate->m_mesh->ActiveSelf());
}

TEST_F(Breakable, AnObjectWithoutAModelStillReacts) {
    // Two options are tested together: there is no model to hide and the effect is turned off.
    // Neither may keep the collider from being disabled or the debris from appearing.
    crate->m_mesh.Reset();
    crate->m_showParticle = false;
    crate->Check();
    EXPECT_FALSE(crate->m_particle->ActiveSelf());
    EXPECT_FALSE(crateNode->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_EQ(SceneObject::m_brokenParts.size(), 1u);
}

TEST_F(Breakable, TheFinishStateShowsThePlatformOnlyOnTheLastStage) {
    Node* platform = t.scene().CreateNode("platform");
    crate->m_finishPlatform = Ref<Node>(platform);
    // False comes first because a new node is active: the call has to hide the platform, and the
    // second call has to bring it back.
    crate->SetFinishRing(false);
    EXPECT_FALSE(crate->lastSubLevel());
    EXPECT_FALSE(platform->ActiveSelf());
    crate->SetFinishRing(true);
    EXPECT_TRUE(crate->lastSubLevel());
    EXPECT_TRUE(platform->ActiveSelf());
}

}  // namespace
