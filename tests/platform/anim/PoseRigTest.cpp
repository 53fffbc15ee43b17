/*
 * These tests run the hero prefab and a small hand-built rig through whole engine frames and check
 * where the bones end up. Each test sets parameters or plays a state on the Animator, steps frames
 * so the PoseRig can blend, then reads the nodes' local rotation or position. A default frame is a
 * sixtieth of a second, so frame counts stand for blend time.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/PoseRig.h"
#include "platform/math/MathUtil.h"
#include "support/TestEngine.h"

namespace {

// A quaternion and its negative are the same turn, hence the abs; the min keeps a dot product
// rounded just above 1 from making acos return NaN. Identity against 80 degrees about x gives a
// dot of cos 40, so 2 * 40 = 80.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * Math::Rad2Deg;
}

// The game's hero, from its prefab.
struct HeroFixture : ::testing::Test {
    HeroFixture() {
        hero = t.scene().Instantiate(t.engine().Templates().Get("prefabs/models/hero.json"));
        anim = hero->GetComponent<Animator>();
        rig = hero->GetComponent<PoseRig>();
        body = hero->Find("Body");
        armL = hero->Find("Body/ArmL");
    }
    // Declared first so that it is built before the constructor body loads the prefab through it.
    TestEngine t{false};
    Node* hero;
    Animator* anim;
    PoseRig* rig;
    Node* body;
    Node* armL;
};

}  // namespace

TEST_F(HeroFixture, StandsAtRestUntilAParameterAsksForAPose) {
    ASSERT_TRUE(anim && rig && body && armL);
    const glm::quat rest = armL->LocalRotation();
    t.Frames(30);
    EXPECT_LT(AngleBetween(armL->LocalRotation(), rest), 0.01f);
    EXPECT_LT(AngleBetween(body->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(HeroFixture, FlyingEasesTheBodyLevelAndSpreadsTheWingsThenEasesBack) {
    anim->SetFloat("fly", 1.0f);
    t.Frames(3);
    // The body starts 80 degrees away from this pose, so more than 30 left after three frames
    // shows a gradual blend.
    const float early = AngleBetween(body->LocalRotation(), Math::Euler(80, 0, 0));
    EXPECT_GT(early, 30.0f) << "the pose blends in, it does not jump";
    t.Frames(60);
    EXPECT_LT(AngleBetween(body->LocalRotation(), Math::Euler(80, 0, 0)), 0.5f);
    EXPECT_LT(AngleBetween(armL->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.5f);
    anim->SetFloat("fly", 0.0f);
    t.Frames(60);
    EXPECT_LT(AngleBetween(body->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.5f);
}

TEST_F(HeroFixture, WingBeatsSwingTheArmsWhileFlying) {
    anim->SetFloat("fly", 1.0f);
    anim->SetFloat("fly_wings", 1.0f);
    // Lets the blend into flight finish first, so that the swing measured below comes from the
    // beats alone.
    t.Frames(60);
    float lo = 1e9f, hi = 0.0f;
    for (int i = 0; i < 40; ++i) {
        t.Frames(1);
        const float a = AngleBetween(armL->LocalRotation(), glm::quat(1, 0, 0, 0));
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_GT(hi - lo, 15.0f);
}

TEST_F(HeroFixture, TheParachutePoseWinsOverFlying) {
    anim->SetFloat("fly", 1.0f);
    anim->SetBool("is_parachute", true);
    t.Frames(90);
    EXPECT_LT(AngleBetween(body->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.5f);
}

TEST_F(HeroFixture, ADisabledRigLeavesTheBonesToSomethingElse) {
    rig->SetEnabled(false);
    const glm::quat thrown = Math::Euler(10, 20, 30);
    body->SetLocalRotation(thrown);
    anim->SetFloat("fly", 1.0f);
    t.Frames(30);
    EXPECT_LT(AngleBetween(body->LocalRotation(), thrown), 0.01f);
}

TEST(PoseRig, AStatePoseMovesABoneWhileTheAnimatorPlaysItAndRebindGoesBack) {
    // The pose's position replaces the bone's own: the lid rests at y 1 and ends at 3, not at 4.
    TestEngine t(false);
    Node* root = t.scene().CreateNode("Box");
    Node* lid = t.scene().CreateNode("Lid", root);
    lid->SetLocalPosition({0, 1, 0});
    Animator* anim = root->AddComponent<Animator>();
    PoseRig rig;
    PoseRig::Pose lift;
    lift.state = "Lift";
    PoseRig::BonePose b;
    b.bone = "Lid";
    b.hasPosition = true;
    b.position = {0, 3, 0};
    lift.bones = {b};
    rig.m_poses = {lift};
    rig.m_blendSpeed = 2.0f;
    // The component is a copy, so the rig has to be filled in before this line.
    root->AddComponent(std::make_unique<PoseRig>(rig));
    t.Frames(30);
    EXPECT_FLOAT_EQ(lid->LocalPosition().y, 1.0f);
    anim->Play("Lift");
    t.Frames(15);  // a quarter of a second: halfway
    // 15 frames are 0.25 s, times a blend speed of 2 gives a weight of 0.5, and 1 + 0.5 * (3 - 1)
    // = 2.
    EXPECT_NEAR(lid->LocalPosition().y, 2.0f, 0.1f);
    t.Frames(30);
    EXPECT_FLOAT_EQ(lid->LocalPosition().y, 3.0f);
    anim->Rebind();
    t.Frames(60);
    EXPECT_FLOAT_EQ(lid->LocalPosition().y, 1.0f);
}
