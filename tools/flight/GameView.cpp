/*
 * Turns live game objects into the plain data a pilot steers by: a snapshot of the hero for one
 * step, and a Course filled with the stage and the hero's flight limits.
 */
#include "GameView.h"

#include "Course.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "hero/Hero.h"
#include "hero/HeroMoveForward.h"
#include "level/SceneObject.h"
#include "platform/scene/Node.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"

HeroView GameView::See(const Hero& hero, double time) {
    // sinceJump stays 0 here, so the caller must set it: HumanPilot::Fly does not steer before
    // 0.5.
    HeroView v;
    v.time = time;
    v.pos = hero.HeroPosition();
    v.vel = hero.BodyVelocity();
    const FlightState s = hero.State();
    v.started = s.started;
    v.ended = s.ended;
    v.flying = s.started && !s.ended && !s.finishing && !s.windingUp;
    v.diving = s.diving;
    v.parachute = s.finishing && hero.m_parachute && hero.m_parachute->ActiveSelf();
    RaycastHit hit;
    // With no hit within 400 units the height keeps its default of 1e9.
    if (Physics::Raycast(v.pos, {0.0f, -1.0f, 0.0f}, 400.0f, Layers::DefaultRaycastLayers(), hit)) v.heightOverGround = hit.distance;
    return v;
}

void GameView::ReadCourse(const Hero& hero, Course& course) {
    LevelManager* lm = LevelManager::Instance();
    Node* finish = lm->GetFinishPoint();
    // Stays null without a finish point; Course::Read then reports no landing box.
    Node* box = nullptr;
    if (finish)
        if (auto* o = finish->GetComponent<SceneObject>()) box = o->m_lastBoxPlatform.Get();
    Course::Hero limits;
    const HeroTuning& tuning = hero.m_tuning;
    limits.ceiling = tuning.m_maxHieghtToGround;
    limits.stallSpeed = tuning.m_minVelocityToDive;
    limits.gravity = -Physics::Gravity().y;
    limits.climbSpeed = tuning.moveUp.y;
    limits.turnRate = tuning.m_speedUp;
    const float push = hero.m_HeroMoveForward ? hero.m_HeroMoveForward->m_forceDown : 0.0f;
    const float mass = hero.m_rb ? hero.m_rb->Mass() : 1.0f;
    // A force adds to gravity only once divided by mass: 9.81 + 3 / 1 = 12.81.
    limits.glideFall = -Physics::Gravity().y + push / mass;
    course.Read(lm->m_levels[lm->m_levelIndex]->GetNode(), finish, box, limits);
}
