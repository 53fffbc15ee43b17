/*
 * Tests how a Camera maps world points to the screen and back, and which camera counts as the main
 * one. Each test starts from a fresh engine holding a single camera, so it can alter the camera or
 * its node without affecting the others. The projection tests pass the same 800 by 400 screen to
 * both calls, since the camera is told the screen size each time.
 */
#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

namespace {

struct CameraFixture : ::testing::Test {
    TestEngine t{false};
    Node* node = t.scene().CreateNode("Camera");
    Camera* cam = node->AddComponent<Camera>();
    const glm::vec2 screen{800.0f, 400.0f};
};

}  // namespace

TEST_F(CameraFixture, ProjectsAheadToTheCentreRightToTheRightAndUpToTheTop) {
    const struct {
        glm::vec3 world;
        glm::vec2 expect;  // expected direction from the centre (sign only)
    } cases[] = {{{0, 0, 10}, {0, 0}}, {{3, 0, 10}, {1, 0}}, {{-3, 0, 10}, {-1, 0}}, {{0, 3, 10}, {0, -1}}, {{0, -3, 10}, {0, 1}}};
    for (const auto& c : cases) {
        const glm::vec3 p = cam->WorldToScreenPoint(c.world, screen);
        // Screen y grows downwards, so a point above the axis must give a negative d.y; z carries
        // the distance ahead, 10 in each case.
        const glm::vec2 d = glm::vec2(p) - screen * 0.5f;
        EXPECT_NEAR(p.z, 10.0f, 1e-4f);
        for (int k = 0; k < 2; ++k) {
            if (c.expect[k] == 0) EXPECT_NEAR(d[k], 0.0f, 1e-3f);
            else EXPECT_GT(d[k] * c.expect[k], 1.0f);
        }
    }
}

TEST_F(CameraFixture, TheVerticalFieldOfViewReachesTheTopOfTheScreen) {
    cam->m_fieldOfView = 60.0f;
    const float up = std::tan(30.0f * Math::Deg2Rad) * 10.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, up, 10}, screen).y, 0.0f, 1e-2f);
    // The half width is the half height times the aspect: 5.77 * 800 / 400 = 11.55, which must
    // land on x = 800.
    const float right = up * screen.x / screen.y;
    EXPECT_NEAR(cam->WorldToScreenPoint({right, 0, 10}, screen).x, screen.x, 1e-2f);
}

TEST_F(CameraFixture, ScreenToWorldUndoesWorldToScreenFromAnyPose) {
    node->SetPosition({5, 2, -7});
    node->SetRotation(Math::Euler(15, 120, 5));
    for (const glm::vec3 world : {glm::vec3(6, 3, -1), glm::vec3(-2, 1, -3), glm::vec3(20, -4, -20)}) {
        const glm::vec3 s = cam->WorldToScreenPoint(world, screen);
        if (s.z <= 0.0f) continue;
        const glm::vec3 back = cam->ScreenToWorldPoint(s, screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
    }
}

TEST_F(CameraFixture, TheMainCameraIsTheEnabledOneOfHighestDepth) {
    Camera* other = t.scene().CreateNode("Other")->AddComponent<Camera>();
    other->m_depth = 5;
    EXPECT_EQ(Camera::Main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), cam);
}
