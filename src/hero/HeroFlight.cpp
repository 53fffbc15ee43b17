/*
 * Moves the hero through one flight step: Step picks MoveUp or MoveDown from the touch, then sends
 * the blend weights to the animator and turns the nose. m_dive ties the steps together: MoveUp
 * latches it, only MoveDown clears it, and Rotation stands aside while it is set because the dive
 * steers the attitude itself. The moves must therefore run before Rotation. The hero's m_rb has to
 * be set, as the moves use it unchecked.
 */
#include "hero/HeroFlight.h"

#include <cmath>

#include "hero/DustEffect.h"
#include "hero/HandsTrail.h"
#include "hero/Hero.h"
#include "hero/HeroMoveForward.h"
#include "platform/anim/Animator.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Trig.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace {

const glm::vec3 Up(0, 1, 0);
const glm::vec3 Down(0, -1, 0);
// The equal x bounds hold the sideways speed at 0, and the z range rules out flying backward.
const glm::vec3 FlightMin(0, -40, 0);
const glm::vec3 FlightMax(0, 40, 30);

float Acos(float a) { return Math::Acos(Math::Clamp(a, -1.0f, 1.0f)); }

}  // namespace

void HeroFlight::Reset() { m_animFlyFactor = m_animWingFactor = m_animDiveFactor = 0.0f; }

void HeroFlight::Step(Hero& hero) {
    if (hero.m_pressed && hero.m_canUpMove)
        MoveUp(hero);
    else
        MoveDown(hero);
    SendAnimFactors(hero);
    Rotation(hero);
}

// The moves let one weight run past 1 and derive the other from it, so clamping here restores the
// pair: 1.05 and -0.05 become 1 and 0.
void HeroFlight::SendAnimFactors(Hero& hero) {
    m_animFlyFactor = Math::Clamp01(m_animFlyFactor);
    m_animWingFactor = Math::Clamp01(m_animWingFactor);
    m_animDiveFactor = Math::Clamp01(m_animDiveFactor);
    if (Animator* a = hero.m_animatorHero.Get()) {
        a->SetFloat("fly", m_animFlyFactor);
        a->SetFloat("fly_wings", m_animWingFactor);
        a->SetFloat("falling", m_animDiveFactor);
    }
}

void HeroFlight::MoveDown(Hero& hero) {
    RigidBody& rb = *hero.m_rb;
    const float dt = hero.DeltaTime();
    rb.SetUseGravity(true);
    if (HeroMoveForward* push = hero.m_HeroMoveForward.Get()) push->MoveForward(true, false);
    // Letting go is what ends a dive; the next press starts with a climb unless a limit is passed
    // again.
    m_dive = false;
    m_animFlyFactor += 3.0f * dt;
    m_animWingFactor = 1.0f - m_animFlyFactor;
    if (HandsTrail* hands = hero.m_handsTrail.Get()) hands->Activate(0.0f, false);
    rb.SetVelocity(Hero::ForceClamp(rb.Velocity(), FlightMin, FlightMax));
    hero.m_record.AfterFlightStep(rb.Velocity());
}

void HeroFlight::MoveUp(Hero& hero) {
    RigidBody& rb = *hero.m_rb;
    const float dt = hero.DeltaTime();
    const float s = glm::length(rb.Velocity());
    // At exactly 10 the division gives +infinity, which clamps to the slowest pacing.
    const float k = Math::Clamp(20.0f / (s - 10.0f) - 1.0f, 0.0f, 1.2f);
    DustEffect* dust = hero.m_dustEffect.Get();
    // At a speed of 20 k is 1 and the argument 0.24; at 30 or more, or below 10, k is 0 and the
    // argument 0.04.
    if (!m_dive && dust && dust->m_canVibro) dust->VibroEffect(k * 0.2f + 0.04f);
    m_animWingFactor += 5.0f * dt;
    m_animFlyFactor = 1.0f - m_animWingFactor;

    RaycastHit hit;
    // Ground farther than the limit starts the dive in this same step. When the ray finds nothing
    // within 400, the latch keeps its state.
    if (Physics::Raycast(hero.GetNode()->Position(), Down, 400.0f, Layers::DefaultRaycastLayers(), hit) && hit.distance > hero.m_tuning.m_maxHieghtToGround)
        m_dive = true;
    if (m_dive) {
        rb.SetUseGravity(true);
        if (HeroMoveForward* push = hero.m_HeroMoveForward.Get()) push->MoveForward(true, false);
        if (HandsTrail* hands = hero.m_handsTrail.Get()) hands->Activate(0.0f, false);
        hero.m_currentDotAngle = Math::Lerp(hero.m_currentDotAngle, 0.8f, dt);
        hero.Pitch(Acos(hero.m_currentDotAngle));
        return;
    }
    // Checked after the dive branch, so a hero that is too slow still gets this step's climb and
    // dives from the next one.
    if (glm::length(rb.Velocity()) < hero.m_tuning.m_minVelocityToDive && hero.m_canDive) m_dive = true;
    rb.SetVelocity(Math::Slerp(rb.Velocity(), glm::vec3(0.0f, hero.m_tuning.moveUp.y, 0.0f), hero.m_tuning.m_speedUp * dt));
    if (HandsTrail* hands = hero.m_handsTrail.Get()) hands->Activate(hero.m_curVelositySpeed, false);
    rb.SetVelocity(Hero::ForceClamp(rb.Velocity(), FlightMin, FlightMax));
    hero.m_record.AfterFlightStep(rb.Velocity());
}

void HeroFlight::Rotation(Hero& hero) {
    if (m_dive) return;
    const glm::vec3 pos = hero.GetNode()->Position();
    // prevPos stands still during a dive, so the first direction after it spans the whole dive.
    dir = pos - prevPos;
    // The cosine of the angle to world up: 1 is straight up, 0 level and -1 straight down.
    float a = glm::dot(Up, Math::SafeNormalize(dir));
    // Turning the nose down is eased; turning it up is immediate.
    if (a < hero.m_currentDotAngle) a = Math::Lerp(hero.m_currentDotAngle, a, 2.0f * hero.DeltaTime());
    hero.m_currentDotAngle = a;
    hero.Pitch(Acos(a));
    prevPos = pos;
}

void HeroFlight::SubLevelFinishMove(Hero& hero) {
    RigidBody& rb = *hero.m_rb;
    const float dt = hero.DeltaTime();
    const glm::vec3 v = rb.Velocity();
    // The lower z bound is the current speed, so the clamp does not slow the glide, while climbing
    // and sideways motion are taken out.
    rb.SetVelocity(Hero::ForceClamp(v, glm::vec3(0, -20, v.z), glm::vec3(0, 0, 50)));
    hero.m_currentDotAngle = Math::Lerp(hero.m_currentDotAngle, 0.0f, 4.0f * dt);
    hero.Pitch(Acos(hero.m_currentDotAngle));
    Node* self = hero.GetNode();
    // A fixed shift per call, not scaled by dt: at 50 steps a second it adds 10 up and 15 forward
    // each second.
    self->SetPosition(self->Position() + glm::vec3(0.0f, 0.2f, 0.3f));
    m_animWingFactor += 3.0f * dt;
    m_animFlyFactor = 1.0f - m_animWingFactor;
    m_animDiveFactor = 0.0f;
    SendAnimFactors(hero);
}

