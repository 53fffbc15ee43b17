/*
 * Takes the hero from the open parachute to rest on the finish platform. EnableParachute starts
 * the descent, ParachuteInputMove flies it, and DetectFinishPlatform looks down for the platform
 * and moves the phase to Landing or FatalLanding. OnFinishPlatform marks the touch-down, which
 * switches ParachuteMove from falling to braking; once slow enough, the hero enters Landed and
 * Settle finds it a box or shows the win. The steps share m_landingForce, the forward push that
 * fades during braking, and the floor bounds measured at touch-down. Steps that move the body need
 * the hero's m_rb to be set.
 */
#include "hero/HeroLanding.h"

#include <cmath>

#include <string>
#include <vector>

#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "game/Game.h"
#include "game/RunScreens.h"
#include "hero/DustEffect.h"
#include "hero/HandsTrail.h"
#include "hero/Hero.h"
#include "level/FinishBoxAction.h"
#include "platform/anim/Animator.h"
#include "platform/app/DebugLog.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Trig.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace {

const glm::vec3 Up(0, 1, 0);
const glm::vec3 Down(0, -1, 0);
const glm::vec3 Forward(0, 0, 1);

float Acos(float a) { return Math::Acos(Math::Clamp(a, -1.0f, 1.0f)); }

}  // namespace

void HeroLanding::Create() { m_layer = Layers::GetMask({"PlatformCollider"}); }

// Restores the forward push, which braking fades toward 0 and DieWithParachuteMove sets to 200.
// The target given to SteerTo is kept.
void HeroLanding::Reset(const Hero& hero) {
    m_platformdetect = true;
    m_onFinishedPlatform = false;
    m_platform.Reset();
    m_haveFloor = false;
    m_landingForce = hero.m_tuning.m_calmForwardForce;
}

void HeroLanding::SteerTo(Node* boxPlatform) { m_BoxMoveTo = Ref<Node>(boxPlatform); }

// A continuous force acts for one physics step, so callers repeat it every step; Impulse is for
// single kicks.
void HeroLanding::PushBy(Hero& hero, const glm::vec3& force) {
    if (RigidBody* rb = hero.m_rb.Get()) rb->AddForce(force, ForceMode::Force);
}

void HeroLanding::Impulse(Hero& hero, const glm::vec3& impulse) {
    if (RigidBody* rb = hero.m_rb.Get()) rb->AddForce(impulse, ForceMode::Impulse);
}

void HeroLanding::EnableParachute(Hero& hero) {
    if (Node* p = hero.m_parachute.Get()) p->SetActive(true);
    SoundsMan::Play("parachute", 0.0f);
    Vibro::Medium();
    ParachuteAnim(hero);
    if (HandsTrail* hands = hero.m_handsTrail.Get(); hands && hands->m_enableTrail) hands->EnadleTrail(false);
    hero.Enter(FlightPhase::Parachute);
    // A touch held through the finish does not count: the player presses again.
    hero.m_pressed = false;
    if (DustEffect* dust = hero.m_dustEffect.Get()) dust->DisableDetect();
    if (RigidBody* rb = hero.m_rb.Get()) {
        const glm::vec3 v = rb->Velocity();
        // Opening brakes the fall at once: a sink of 12 becomes 5, and a rise becomes 0. The
        // current forward speed is the lower z bound, so the clamp does not slow it.
        rb->SetVelocity(Hero::ForceClamp(v, glm::vec3(0, -5, v.z), glm::vec3(0, 0, 25)));
    }
}

void HeroLanding::ParachuteAnim(Hero& hero) {
    if (Animator* a = hero.m_animatorHero.Get()) a->SetBool("is_parachute", true);
    if (Animator* a = hero.m_animatorParachute.Get()) a->Play("Parachute");
    // The cosine of the lean: 0.65 is about 49 degrees, and the later steps ease it toward 1,
    // which is upright.
    hero.m_currentDotAngle = 0.65f;
    if (hero.m_tuning.m_setImpulse) Impulse(hero, (Up - Forward * 0.5f) * 50.0f);
}

// Holding the touch sinks faster and pushes forward; releasing it floats under drag, with scaled
// gravity applied by hand in place of the body's own. The pull toward the box and the final pitch
// apply either way.
void HeroLanding::ParachuteInputMove(Hero& hero) {
    RigidBody& rb = *hero.m_rb;
    const float dt = hero.DeltaTime();
    const glm::vec3 gravity = Physics::Gravity();
    if (hero.m_pressed) {
        if (DustEffect* dust = hero.m_dustEffect.Get(); dust && dust->m_canVibro) dust->VibroEffect(0.2f);
        rb.SetUseGravity(true);
        hero.m_currentDotAngle = Math::Lerp(hero.m_currentDotAngle, 0.85f, dt);
        if (rb.Velocity().y > -25.0f) {
            PushBy(hero, gravity * hero.m_tuning.m_DownMultiplyTap);
            PushBy(hero, Forward * m_landingForce);
        } else {
            // Sinking at 25 or faster, it floats as if released, keeping its attitude.
            rb.SetDrag(0.55f);
            // Undoes the gravity switched on at the top of this branch, so only the scaled push
            // below remains.
            rb.SetUseGravity(false);
            PushBy(hero, gravity * hero.m_tuning.m_calmDownMultiply);
        }
        RaycastHit hit;
        // Softens a fast approach: closer than 25 above the platform and sinking faster than 10,
        // the fall eases toward 8. With dt at 0.02, a fall of 20 becomes 19.52 in one step.
        if (Physics::Raycast(hero.GetNode()->Position(), Down, 30.0f, m_layer, hit) && hit.node->CompareTag("FinishPlatform") &&
            hit.distance < 25.0f && rb.Velocity().y < -10.0f) {
            const glm::vec3 v = rb.Velocity();
            rb.SetVelocity(Math::Lerp(v, glm::vec3(v.x, -8.0f, v.z), 2.0f * dt));
        }
    } else {
        hero.m_currentDotAngle = Math::Lerp(hero.m_currentDotAngle, 1.0f, 1.5f * dt);
        rb.SetDrag(0.55f);
        rb.SetUseGravity(false);
        PushBy(hero, gravity * hero.m_tuning.m_calmDownMultiply);
    }
    // The direction is normalized, so the pull is equally strong at any distance from the box.
    if (Node* box = m_BoxMoveTo.Get())
        PushBy(hero, Math::SafeNormalize(box->Position() - hero.GetNode()->Position()) * hero.m_tuning.m_calmForwardForce);
    hero.Pitch(-Acos(hero.m_currentDotAngle));
}

// The search flag drops only when a tagged platform is found, so the action runs once a run as
// long as the caller checks Searching(). Another collider of the layer lying nearer hides the
// platform from the ray.
void HeroLanding::DetectFinishPlatform(Hero& hero) {
    RaycastHit hit;
    if (!Physics::Raycast(hero.GetNode()->Position(), Down, hero.m_tuning.m_minHeightToFinishPlatform, m_layer, hit)) return;
    if (!hit.node->CompareTag("FinishPlatform")) return;
    ActionDetectPlatform(hero);
    m_platformdetect = false;
}

void HeroLanding::ActionDetectPlatform(Hero& hero) {
    Animator* anim = hero.m_animatorHero.Get();
    // A hero that reaches the platform without the parachute pose gets it now, as the landing
    // steps start from that attitude.
    if (!anim || !anim->GetBool("is_parachute")) ParachuteAnim(hero);
    RigidBody& rb = *hero.m_rb;
    float back = 0.5f;
    FlightPhase next = FlightPhase::Landing;
    // With a limit of -10, sinking at 8 lands softly while 10 or 12 is too fast. Where dying is
    // switched off, a fast landing stays a Landing and differs only by its stronger backward kick.
    if (!(rb.Velocity().y > hero.m_tuning.m_minVelocityYToFinishPlatform)) {
        if (hero.m_tuning.m_canDieOnFinish) next = FlightPhase::FatalLanding;
        back = 0.8f;
    }
    hero.Enter(next);
    if (hero.m_tuning.m_setImpulse) Impulse(hero, (Up - Forward * back) * 75.0f);
    // The strong drag slows the body, and ParachuteMove multiplies its forward push by the same
    // drag to keep the hero moving ahead.
    rb.SetDrag(4.0f);
    rb.SetUseGravity(true);
}

// Touch-down, also called with a null platform by ParachuteMove at rest, to put gravity and the
// animators in their final state again. A null or already known platform skips the measuring, and
// the sound plays only on the first call of a run.
void HeroLanding::OnFinishPlatform(Hero& hero, Node* platform) {
    if (hero.m_phase == FlightPhase::FatalLanding && !hero.finishMovement) {
        hero.Crash(CrashCause::TooFast);
        return;
    }
    if (platform && platform != m_platform.Get()) {
        m_platform = Ref<Node>(platform);
        MeasureFloor();  // once: the platform stands still
    }
    if (RigidBody* rb = hero.m_rb.Get()) rb->SetUseGravity(false);
    if (!m_onFinishedPlatform) SoundsMan::Play("landing", 0.0f);
    m_onFinishedPlatform = true;
    if (Animator* a = hero.m_animatorHero.Get()) {
        a->SetFloat("fly", 0.0f);
        a->SetFloat("fly_wings", 0.0f);
        a->SetFloat("falling", 0.0f);
        a->SetBool("is_parachute", false);
        a->SetBool("is_jump", false);
    }
    if (Animator* a = hero.m_animatorParachute.Get()) a->Rebind();
}

void HeroLanding::ParachuteMove(Hero& hero) {
    RigidBody& rb = *hero.m_rb;
    const float dt = hero.DeltaTime();
    hero.m_currentDotAngle = Math::Lerp(hero.m_currentDotAngle, 1.0f, 1.4f * dt);
    hero.Pitch(-Acos(hero.m_currentDotAngle));
    if (!m_onFinishedPlatform) {
        PushBy(hero, Physics::Gravity() * 1.5f);
        PushBy(hero, Forward * m_landingForce * rb.Drag());
        return;
    }
    Node* self = hero.GetNode();
    // Must come before the position is read: the height easing below writes x and z back, and a
    // stale position would undo the correction.
    KeepOnFloor(*self, rb);
    const glm::vec3 pos = self->Position();
    const float floor = m_platform ? m_platform->Position().y + 0.4f : pos.y;
    // Closes most of the height gap each step: with dt at 0.02 the factor is 0.8, so 1 unit above
    // the target becomes 0.2.
    self->SetPosition(Math::Lerp(pos, glm::vec3(pos.x, floor, pos.z), 40.0f * dt));
    rb.SetVelocity(Math::Slerp(rb.Velocity(), glm::vec3(0.0f), hero.m_tuning.m_breakSpeed * dt));
    m_landingForce = Math::Lerp(m_landingForce, 0.0f, dt);
    PushBy(hero, Forward * m_landingForce * rb.Drag());
    // Only the forward speed decides rest. The phase changes last, after the game and the boxes
    // have been told.
    if (rb.Velocity().z < 1.0f) {
        rb.SetVelocity(glm::vec3(0.0f));
        OnFinishPlatform(hero, nullptr);
        if (Game* game = Game::Instance()) game->onFinish();
        FinishBoxAction::EnableAnim();
        hero.Enter(FlightPhase::Landed);
    }
}

// Joins the world bounds of the platform node's solid colliders into one box: z ranges 0 to 10 and
// 15 to 25 give 0 to 25, so a gap between them counts as floor. With no solid collider m_haveFloor
// stays false and KeepOnFloor does nothing.
void HeroLanding::MeasureFloor() {
    m_haveFloor = false;
    const Node* platform = m_platform.Get();
    if (!platform) return;
    std::vector<Collider*> colliders;
    platform->GetComponents(colliders);
    for (const Collider* c : colliders) {
        glm::vec3 lo, hi;
        if (c->IsTrigger() || !c->WorldBounds(lo, hi)) continue;
        m_floorMin = m_haveFloor ? glm::min(m_floorMin, lo) : lo;
        m_floorMax = m_haveFloor ? glm::max(m_floorMax, hi) : hi;
        m_haveFloor = true;
    }
}

void HeroLanding::KeepOnFloor(Node& hero, RigidBody& rb) const {
    if (!m_haveFloor) return;
    const glm::vec3 p = hero.Position();
    const glm::vec3 kept(glm::clamp(p.x, m_floorMin.x, m_floorMax.x), p.y, glm::clamp(p.z, m_floorMin.z, m_floorMax.z));
    // An exact comparison is enough, since clamping returns a coordinate inside the range
    // unchanged.
    if (kept == p) return;
    // Pinned at the floor's height a hero past its edge would hang in the air
    // for ever: touched down, it stays on the floor, stopped at its edge.
    hero.SetPosition(kept);
    glm::vec3 v = rb.Velocity();
    // Only the axis that crossed an edge is stopped; a hero held at the side can still brake along
    // z.
    if (kept.x != p.x) v.x = 0.0f;
    if (kept.z != p.z) v.z = 0.0f;
    rb.SetVelocity(v);
}

void HeroLanding::Settle(Hero& hero) {
    // The boxes were told in the step it came to rest, and the one whose
    // trigger holds the hero took it in that step's trigger pass.
    if (FinishBoxAction::m_BoxWithPlayer) return;
    if (FinishBoxAction* box = FinishBoxAction::TakeNearest(*hero.GetNode())) {
        DebugLog::Write("landing: at rest beside the finish boxes; the nearest (x" + std::to_string(box->Multiplier()) +
                        ") takes the hero");
        return;
    }
    DebugLog::Write("landing: no finish box to take the hero; the level is won as it is");
    if (Game* game = Game::Instance())
        if (RunScreens* ui = game->m_ui.Get()) ui->ShowWin(Stats::Instance().level(), 0.0f);
    // Leaving Landed ends the calls to Settle, so the win is shown once.
    hero.Enter(FlightPhase::LandedOnBox);
}

// Leans the hero toward a cosine of 0.3, about 73 degrees, while a fixed push, scaled by the drag,
// drives it forward.
void HeroLanding::DieWithParachuteMove(Hero& hero) {
    const float dt = hero.DeltaTime();
    hero.m_currentDotAngle = Math::Lerp(hero.m_currentDotAngle, 0.3f, 2.0f * dt);
    hero.Pitch(-Acos(hero.m_currentDotAngle));
    m_landingForce = 200.0f;
    PushBy(hero, Forward * 200.0f * hero.m_rb->Drag());
}

