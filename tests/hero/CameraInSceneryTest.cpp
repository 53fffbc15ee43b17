#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "RingChaser.h"
#include "SceneRays.h"
#include "StageSession.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "support/TestEngine.h"

namespace {

// What the camera shows at one moment, seen along a grid of rays through
// its picture against the drawn meshes.
struct Look {
    double time = 0.0;
    bool heroOnScreen = false;  // the hero's middle is in the picture
    bool heroSeen = false;      // and nothing stands in front of it
    std::string blocker;        // what does
    float fill = 0.0f;          // the share of the picture one object covers nearer than the hero
    std::string filler;         // that object
    float inside = 0.0f;        // the share of rays that start inside a mesh (the lens is in it)
    std::string insideOf;
};

constexpr int Columns = 9, Rows = 16;  // a portrait phone's picture

Look LookThroughTheCamera(SceneRays& rays, const Hero& hero) {
    Look look;
    const Camera* camera = Camera::Main();
    const Node* eye = camera->GetNode();
    // Not the hero, nor the models in the HUD (crystals flying to its counter).
    rays.Gather({hero.GetNode(), Engine::Get().GetScene().FindByPath("UI")});
    const glm::vec3 at = eye->Position();
    const glm::quat turn = eye->Rotation();
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1), up = turn * glm::vec3(0, 1, 0), right = turn * glm::vec3(1, 0, 0);
    const float tanY = std::tan(glm::radians(camera->m_fieldOfView) * 0.5f);
    const float tanX = tanY * Screen::Size().x / Screen::Size().y;

    const glm::vec3 target = hero.HeroPosition();
    const glm::vec3 rel = glm::inverse(turn) * (target - at);
    const float heroDistance = glm::length(target - at);
    look.heroOnScreen = rel.z > camera->m_nearClip && std::abs(rel.x / (rel.z * tanX)) < 0.95f && std::abs(rel.y / (rel.z * tanY)) < 0.95f;
    const SceneRays::Hit inFront = rays.Cast(at, (target - at) / heroDistance, heroDistance);
    look.heroSeen = look.heroOnScreen && inFront.node == nullptr;
    if (inFront.node) look.blocker = inFront.node->Path();

    std::map<const Node*, int> nearer, insideOf;
    int inside = 0;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const float x = ((c + 0.5f) / Columns * 2.0f - 1.0f) * tanX, y = ((r + 0.5f) / Rows * 2.0f - 1.0f) * tanY;
            const glm::vec3 dir = glm::normalize(forward + right * x + up * y);
            const SceneRays::Hit hit = rays.Cast(at + dir * camera->m_nearClip, dir, 1000.0f);
            if (!hit.node) continue;
            if (hit.back) ++inside, ++insideOf[hit.node];
            if (hit.distance + camera->m_nearClip < heroDistance) ++nearer[hit.node];
        }
    for (const auto& [node, count] : nearer)
        if (count > look.fill * Columns * Rows) {
            look.fill = static_cast<float>(count) / (Columns * Rows);
            look.filler = node->Path();
        }
    look.inside = static_cast<float>(inside) / (Columns * Rows);
    int most = 0;
    for (const auto& [node, count] : insideOf)
        if (count > most) most = count, look.insideOf = node->Path();
    return look;
}

// The stage bot's steady player, who also looks through the camera five times a second.
class WatchingPilot : public Pilot {
public:
    explicit WatchingPilot(SceneRays& rays) : m_rays(rays) {}
    const char* Name() const override { return "steady bot, watching"; }
    void Begin(const Course& course, std::mt19937& random) override {
        Pilot::Begin(course, random);
        m_flier.Begin(course, random);
        m_steps = 0;
    }
    bool Hold(const HeroView& view) override {
        // From half a second after the first touch: in the game the stage waits behind the menu
        // while the camera settles at its start; here the touch comes in the first step.
        if (view.started && !view.ended && view.sinceJump >= 0.5 && m_steps++ % 10 == 0) {
            Look look = LookThroughTheCamera(m_rays, *Hero::FromGame());
            look.time = view.sinceJump;
            looks.push_back(look);
        }
        return m_flier.Hold(view);
    }
    std::vector<Look> looks;

private:
    SceneRays& m_rays;
    RingChaser m_flier{RingChaser::Steady()};
    int m_steps = 0;
};

}  // namespace

// Along a steady player's flight over every shipped stage, five times a
// second: the hero is in the picture with nothing in front of it, no one
// object covers more than half the picture nearer than the hero, and the lens
// is inside nothing. The camera finds the scenery by physics shapes; this
// looks at the drawn meshes, so a shape that leaves a mesh uncovered shows.
TEST(CameraInScenery, OnEveryShippedStageTheHeroStaysInViewAndNoObjectFillsThePicture) {
    Screen::SetSize(720, 1280);
    StageSession session(TestEngine::AssetsDir(), "scenes/main.json", 1);
    SceneRays rays;
    for (int level = 1; level <= session.LevelCount(); ++level)
        for (int stage = 0; stage < session.StageCount(level); ++stage) {
            SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage + 1));
            WatchingPilot pilot(rays);
            const TryResult result = session.Fly(level, stage, pilot, 1);
            EXPECT_TRUE(result.won) << result.outcome;
            EXPECT_GT(pilot.looks.size(), 40u);
            for (const Look& l : pilot.looks) {
                SCOPED_TRACE("at " + std::to_string(l.time) + " s after the first touch");
                EXPECT_TRUE(l.heroOnScreen);
                EXPECT_TRUE(l.heroSeen) << l.blocker << " stands in front of the hero";
                EXPECT_LE(l.fill, 0.5f) << l.filler << " fills the picture";
                EXPECT_LE(l.inside, 0.1f) << "the lens is inside " << l.insideOf;
            }
        }
    Screen::SetSize(1280, 720);
}
