/*
 * Flies a hero in a test scene and checks what the camera does with field of view, offset,
 * rotation and position. The scaler test needs only a bare node and a screen size. The fixture
 * tests share one flight scene and its camera: they set a speed, run a number of steps of 0.02 s
 * and compare the camera with values saved earlier. The last test puts a slab over the flight and
 * follows the distance between camera and hero while it is held and after it is let go.
 */
#include <string>

#include <gtest/gtest.h>

#include "FlightScene.h"
#include "game/Game.h"
#include "hero/CameraController.h"
#include "hero/CameraScaler.h"
#include "hero/Hero.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "support/TestEngine.h"

namespace {

TEST(CameraScaler, NarrowsTheViewOnlyOnScreensNarrowerThanOneToPointFiveFiveEitherWayRound) {
    struct Case {
        int width, height;
        float fov;
        float ratio;
    };
    // The limit itself already narrows: 1100 / 2000 is exactly 0.55 and gets 46, while 1080 / 1920
    // = 0.5625 keeps 60. Swapping width and height must give the same result, as the ratio is the
    // shorter side over the longer.
    const Case cases[] = {
        {1080, 1920, 60.0f, 0.5625f}, {1920, 1080, 60.0f, 0.5625f}, {1080, 2160, 46.0f, 0.5f},
        {2160, 1080, 46.0f, 0.5f},    {1100, 2000, 46.0f, 0.55f},
    };
    for (const Case& c : cases) {
        TestEngine t(false);
        Screen::SetSize(c.width, c.height);
        Node* n = t.scene().CreateNode("camera");
        // The node stays inactive until both components are on it and the 60 degrees are set. The
        // result is read with no step in between, so the scaling has to be done by the time
        // activation returns.
        n->SetActive(false);
        n->AddComponent<Camera>()->m_fieldOfView = 60.0f;
        n->AddComponent<CameraScaler>();
        n->SetActive(true);
        EXPECT_EQ(n->GetComponent<Camera>()->m_fieldOfView, c.fov) << c.width << "x" << c.height;
        EXPECT_EQ(CameraScaler::ScreenWidth(), std::min(c.width, c.height));
        EXPECT_EQ(CameraScaler::ScreenHeight(), std::max(c.width, c.height));
        EXPECT_FLOAT_EQ(CameraScaler::ScreenRatio(), c.ratio);
    }
    // The screen size is static and outlasts each test's engine, so it is put back for the tests
    // that run after this one.
    Screen::SetSize(1280, 720);
}

// The hero glides straight ahead at a set speed without gravity.
class FollowCameraTest : public ::testing::Test {
protected:
    // A second call changes the speed in mid-flight, which is how a test crosses the threshold in
    // both directions.
    void Cruise(float forward) {
        s.body().SetUseGravity(false);
        s.body().SetVelocity({0, 0, forward});
    }
    float PulledBack() const { return glm::length(cam.m_camOffset - cam.m_startCamOffset); }
    FlightScene s;
    // Refers into the scene above, so it must stay declared after it: members are built in order
    // of declaration.
    CameraController& cam = s.camera();
};

TEST_F(FollowCameraTest, PullsBackOnlyAboveTheThresholdAndReturnsTwiceAsFast) {
    Cruise(cam.m_minSpeedEstrangement);
    s.Steps(50);
    EXPECT_LT(PulledBack(), 1e-4f) << "at exactly the threshold it stays";
    Cruise(cam.m_minSpeedEstrangement + 0.5f);
    s.Steps(25);
    // Kept as the yardstick for the way back, which gets the same 25 steps (0.5 s) and must undo
    // more than half of it.
    const float after25 = PulledBack();
    EXPECT_GT(after25, 0.5f);
    // Moving away from the start offset is not enough: it has to come nearer to this far offset.
    EXPECT_LT(glm::length(cam.m_camOffset - glm::vec3(1.9f, 5.2f, -8.0f)), glm::length(cam.m_startCamOffset - glm::vec3(1.9f, 5.2f, -8.0f)));
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 would mean
    // no turn at all.
    EXPECT_LT(std::abs(glm::dot(cam.GetNode()->Rotation(), cam.m_StartRotation)), 0.9999f) << "it turned";
    Cruise(cam.m_minSpeedEstrangement - 1.0f);
    s.Steps(25);
    EXPECT_LT(PulledBack(), after25 * 0.5f) << "back in less time than it took to pull back";
}

TEST_F(FollowCameraTest, AfterACrashItDriftsOnForAMomentThenStays) {
    Cruise(12.0f);
    s.Steps(30);
    cam.SetMove(false);  // as the game does at a crash
    const glm::vec3 a = cam.GetNode()->Position();
    s.Steps(10);
    const glm::vec3 b = cam.GetNode()->Position();
    EXPECT_GT(b.z - a.z, 1.0f) << "it still follows";
    s.Steps(25);  // 0.7 s after going idle
    const glm::vec3 c = cam.GetNode()->Position();
    // One more second, in which the hero covers about 12 units at speed 12, while the camera must
    // match its old position exactly.
    s.Steps(50);
    EXPECT_EQ(cam.GetNode()->Position(), c) << "then it stays while the hero flies on";
    EXPECT_GT(s.hero().HeroPosition().z, c.z + 10.0f);
}

TEST_F(FollowCameraTest, AResetSnapsBackToTheStartRotationAndOffset) {
    Cruise(cam.m_minSpeedEstrangement + 10.0f);
    s.Steps(60);
    cam.SetMove(false);
    s.Steps(60);
    // The offset has to be still pulled back after the stop, or the reset would have nothing to
    // undo.
    ASSERT_GT(PulledBack(), 1.0f);
    s.game().Restart();
    // These are read before any step, so the restart itself must set them. Only the position gets
    // time to settle, 30 steps or 0.6 s.
    EXPECT_EQ(cam.m_camOffset, cam.m_startCamOffset);
    EXPECT_EQ(cam.GetNode()->Rotation(), cam.m_StartRotation);
    EXPECT_TRUE(cam.m_isMove);
    EXPECT_EQ(cam.m_lerpPos, 0.5f);
    s.Steps(30);
    const glm::vec3 target = s.game().m_PlayerRagdoll->Position() + cam.m_startCamOffset;
    EXPECT_LT(glm::length(cam.GetNode()->Position() - target), 1e-3f) << "following the hero at the start again";
}

TEST_F(FollowCameraTest, TheFinishShotNeverPullsBackEvenWhenFast) {
    cam.SetAnimFinish(true);
    const glm::vec3 offset0 = cam.m_camOffset;
    const glm::quat rotation0 = cam.GetNode()->Rotation();
    // Called directly first, with the finish shot on: the pull back must leave offset and rotation
    // untouched whatever the flight's speed.
    cam.CameraEstrangement(true);
    EXPECT_EQ(cam.m_camOffset, offset0);
    EXPECT_EQ(cam.GetNode()->Rotation(), rotation0);

    Cruise(cam.m_minSpeedEstrangement + 10.0f);
    s.Steps(40);
    // After 0.8 s at least 30% of the way from the start offset to the finish offset must be
    // covered.
    EXPECT_LT(glm::length(cam.m_camOffset - cam.m_camOffsetFinishAnim),
              glm::length(cam.m_startCamOffset - cam.m_camOffsetFinishAnim) * 0.7f)
        << "easing to the finish shot";
    const glm::quat shot = Math::Euler(30.0f, -15.0f, cam.GetNode()->Rotation().z);
    EXPECT_GT(std::abs(glm::dot(cam.GetNode()->Rotation(), shot)), std::abs(glm::dot(cam.m_StartRotation, shot)));
    // Frozen once the game is over with the finish shot on.
    cam.SetMove(false);
    // Saved right after the stop. Unlike after a crash there is no moment of drifting on, so the
    // comparison is exact from the first step.
    const glm::vec3 at = cam.GetNode()->Position();
    const glm::vec3 offset = cam.m_camOffset;
    s.Steps(20);
    EXPECT_EQ(cam.GetNode()->Position(), at);
    EXPECT_EQ(cam.m_camOffset, offset);
}

// A slab over the flight, between the hero and where the camera would be
// (as an arch's span is when the hero flies under it): on a layer the camera
// keeps out of, it holds the camera in front of it, no nearer to the hero
// than its least distance, and lets it back out gently once passed.
TEST(FollowCamera, SceneryBetweenTheHeroAndTheCameraHoldsItInFrontAndItEasesBackOut) {
    // Solid boxes hold the camera on both layers listed; a trigger holds nothing, even on the
    // ground's layer.
    const struct {
        const char* layer;
        bool trigger;
        bool holds;
    } cases[] = {{"CameraBlock", false, true}, {"Ground", false, true}, {"Default", true, false}, {"Ground", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + (c.trigger ? " trigger" : ""));
        FlightScene f;
        CameraController& camera = f.camera();
        f.body().SetUseGravity(false);
        f.body().SetVelocity({0, 0, 10.0f});
        f.Steps(20);
        const glm::vec3 hero = f.game().m_PlayerRagdoll->Position();
        // Its underside 1.5 over the hero, from well behind it to 1 ahead: the camera's line out crosses it.
        Node* slab = f.test().scene().CreateNode("Slab");
        slab->SetActive(false);
        slab->SetLayer(Layers::NameToLayer(c.layer));
        // With a size of 3 by 20 in height and depth, this centre puts the underside at 3 - 1.5 =
        // 1.5 over the hero, and the slab from 19 behind to 1 ahead.
        slab->SetPosition(hero + glm::vec3(0.0f, 3.0f, -9.0f));
        BoxCollider* box = slab->AddComponent<BoxCollider>();
        box->SetSize({20.0f, 3.0f, 20.0f});
        box->SetTrigger(c.trigger);
        slab->SetActive(true);
        float nearest = 1e9f;
        bool belowAll = true;
        for (int i = 0; i < 20; ++i) {
            f.Steps(1);
            const glm::vec3 h = f.game().m_PlayerRagdoll->Position(), at = camera.GetNode()->Position();
            // Measures only while the hero is under the slab. Its front edge is 1 ahead and the
            // hero moves 0.2 a step, so just the first few of the 20 steps count.
            if (h.z < slab->Position().z + 10.0f) {
                nearest = std::min(nearest, glm::length(at - h));
                belowAll = belowAll && at.y < slab->Position().y - 1.5f - 0.15f;  // its near plane too
            }
        }
        // One step above the limit is enough to clear the flag, which shows that the camera was
        // not held.
        if (!c.holds) {
            EXPECT_FALSE(belowAll) << "it went on as if nothing were there";
            continue;
        }
        EXPECT_TRUE(belowAll) << "the lens stayed under the slab";
        EXPECT_GE(nearest, camera.m_minDistance - 0.01f);
        // Out from under it: back out, a little at a time.
        slab->SetActive(false);
        const float held = glm::length(camera.GetNode()->Position() - f.game().m_PlayerRagdoll->Position());
        f.Steps(1);
        const float next = glm::length(camera.GetNode()->Position() - f.game().m_PlayerRagdoll->Position());
        EXPECT_GT(next, held);
        // Bounds the growth in a single step by one and a half steps of the ease-out speed plus
        // 0.3, which tells easing out from a jump back to the full offset.
        EXPECT_LT(next - held, camera.m_easeOutSpeed * FlightScene::Step * 1.5f + 0.3f);
        f.Steps(100);
        EXPECT_NEAR(glm::length(camera.m_camOffset), glm::length(camera.GetNode()->Position() - f.game().m_PlayerRagdoll->Position()), 0.5f)
            << "back where the offset puts it";
    }
}

}  // namespace
