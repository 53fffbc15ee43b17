/*
 * Runs the hero through a stage, from the first press to a crash or a landing. A press leaves
 * Waiting and starts the wind-up; after it, every physics step goes either to m_flight or, once a
 * finish has been passed, to the finishing step of the current phase. The physics step then checks
 * for the platform, the stage's bounds and the landing time, which can end the run in GameOver.
 * Flight and landing work on this object's state, passed to them as *this. Reset must undo
 * whatever a run switched on or off, since the same hero is used for the next one.
 */
#include "hero/Hero.h"

#include <algorithm>

#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "game/RunHud.h"
#include "game/RunScreens.h"
#include "hero/CameraController.h"
#include "hero/DustEffect.h"
#include "hero/HandsTrail.h"
#include "hero/HeroContact.h"
#include "hero/HeroMoveForward.h"
#include "level/FinishBoxAction.h"
#include "platform/anim/Animator.h"
#include "platform/anim/PoseRig.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/TypeBuilder.h"

namespace {

const glm::vec3 Forward(0, 0, 1);

// Null when there is no game or it holds no screens, so callers test the result.
RunScreens* Screens() {
    Game* game = Game::Instance();
    return game ? game->m_ui.Get() : nullptr;
}

RunHud* Hud() {
    RunScreens* ui = Screens();
    return ui ? ui->GameHud() : nullptr;
}

}  // namespace

// Also null when the game's hero is of another kind.
Hero* Hero::FromGame() {
    Game* game = Game::Instance();
    return game ? dynamic_cast<Hero*>(game->m_hero.Get()) : nullptr;
}

// The list is static and outlives a scene, so entries whose listener is gone are dropped here
// before it grows.
void Hero::AddPlayerIsDie(Component* listener, DieHandler handler) {
    std::erase_if(_playerIsDie, [](const DieListener& l) { return !l.listener; });
    _playerIsDie.push_back({Ref<Component>(listener), std::move(handler)});
}

void Hero::RemovePlayerIsDie(Component* listener) {
    std::erase_if(_playerIsDie, [&](const DieListener& l) { return !l.listener || l.listener.Get() == listener; });
}

glm::vec3 Hero::HeroPosition() const { return GetNode()->Position(); }

glm::vec3 Hero::BodyVelocity() const { return m_rb ? m_rb->Velocity() : glm::vec3(0.0f); }

float Hero::DeltaTime() const { return Engine::Get().GetClock().FixedDeltaTime(); }

// Taken at creation, before any component's start: the game's first restart
// resets the hero and re-parents it to m_parent.
void Hero::OnCreate() {
    m_parent = Ref<Node>(GetNode()->Parent());
    m_landing.Create();
    if (Animator* a = m_animatorHero.Get()) m_poseRig = Ref<PoseRig>(a->GetNode()->GetComponent<PoseRig>());
    m_ragdoll.Gather(m_ragdollRoot.Get());
}

void Hero::Reset(const glm::vec3& resetPos, const glm::vec3& finihsPos) {
    // The ragdoll goes back to kinematic before the animator and the pose rig get the bones again.
    SetRagdoll(true, glm::vec3(0.0f));
    if (Animator* a = m_animatorHero.Get()) a->SetEnabled(true);
    EnablePose(true);
    if (Node* p = m_parachute.Get()) p->SetActive(false);

    Node* self = GetNode();
    self->SetRotation(glm::quat(1, 0, 0, 0));
    // Reparenting keeps the world pose, and the position is set after it, so `resetPos` holds in
    // world space whatever the parent.
    self->SetParent(m_parent.Get(), true);
    self->SetPosition(resetPos);
    m_finishPos = finihsPos;

    if (RigidBody* rb = m_rb.Get()) {
        rb->SetVelocity(glm::vec3(0.0f));
        // Undoes the gravity and drag that Finish sets for the glide out of an ordinary stage.
        rb->SetUseGravity(false);
        rb->SetKinematic(false);
        rb->SetDrag(0.0f);
    }

    m_landing.Reset(*this);
    CancelInvoke();  // the jump's push, the climb and the dive of the run that ended
    // Entering a phase also drops a finishing step installed during the last run.
    Enter(FlightPhase::Waiting);
    m_pressed = false;
    m_flight.Reset();
    m_startAnimTimer = 0.0f;

    if (Animator* a = m_animatorHero.Get()) a->Rebind();
    if (Animator* a = m_animatorParachute.Get()) a->Rebind();
    m_ragdoll.RestPose();
    if (Node* fx = m_trailFx.Get())
        if (auto* trail = fx->GetComponent<TrailRenderer>()) trail->Clear();
    // GameOver and an ordinary Finish switch the trigger off; without this the next run would
    // touch nothing.
    if (BoxCollider* trigger = m_Trigger.Get()) trigger->GetNode()->SetActive(true);

    if (HandsTrail* hands = m_handsTrail.Get()) {
        hands->m_enableTrail = m_tuning.m_EnableTrail;
        if (m_tuning.m_EnableTrail) hands->EnadleTrail(false);
    }

    if (HeroMoveForward* push = m_HeroMoveForward.Get()) push->StartReset();
    if (DustEffect* dust = m_dustEffect.Get()) dust->m_disable = false;

    // Cleared after CancelInvoke, so no timer of the old run is left to set them again.
    m_canDive = m_canUpMove = false;
    m_landingTime = 0.0f;

    FinishBoxAction::Reset();
}

// Only a press in Waiting starts a run; other presses and releases just update the held touch. The
// starting press counts as held too, so keeping the finger down carries into the flight.
void Hero::onClick(bool pressed) {
    if (pressed && m_phase == FlightPhase::Waiting) {
        Enter(FlightPhase::Flying);
        // Both delays count from the press, not from the push: with a 0.35 s wind-up, climbing
        // opens about 0.35 s after the push. The strings are the names registered in RegisterType.
        Invoke("EnableDiveDetect", 2.0f);
        Invoke("EnableUpMove", 0.7f);
        Jump();
    }
    m_pressed = pressed;
}

void Hero::Jump() {
    SoundsMan::Play("jump", 0.0f);
    if (Animator* a = m_animatorHero.Get()) a->SetBool("is_jump", true);
    // The push waits as long as the wind-up that OnFixedUpdate counts, so the flight model takes
    // over at about the time of the impulse.
    Invoke("StartForce", m_tuning.m_startAnimTime);
}

void Hero::StartForce() {
    if (RigidBody* rb = m_rb.Get()) rb->AddForce(m_tuning.m_startForce, ForceMode::Impulse);
}

void Hero::OnFixedUpdate() {
    RigidBody* rb = m_rb.Get();
    if (!rb) return;
    // Read before anything moves the body, so State reports the speed at the start of the step,
    // also while waiting or ended.
    m_curVelositySpeed = glm::length(rb->Velocity());
    // Landed counts as ended, so settling has to come before the return below.
    if (m_phase == FlightPhase::Landed) m_landing.Settle(*this);
    if (m_phase == FlightPhase::Waiting || Ended()) return;
    const float dt = DeltaTime();
    // Until the wind-up is over the hero is held upright (cosine 1) and no flight, bounds or
    // platform check runs. With 0.35 s and a step of 0.02 s this takes 18 steps: after 17 the
    // timer is at 0.34, still below the limit.
    if (m_startAnimTimer < m_tuning.m_startAnimTime) {
        m_currentDotAngle = 1.0f;
        m_startAnimTimer += dt;
        return;
    }
    m_record.Speed(m_curVelositySpeed);
    if (Finishing()) {
        FinishingStep();
    } else {
        m_flight.Step(*this);
    }
    // Searched after the move, so the search starts from this step's result.
    if (m_landing.Searching()) DetectFinishPlatform();
    // The step or the search may just have landed or crashed the hero; going on could call
    // GameOver for a run that is already over.
    if (Ended()) return;
    // One timer runs through Parachute, Landing and FatalLanding without restarting between them,
    // so the limit covers the whole descent.
    if (Landing()) m_landingTime += dt;
    if (OutOfStage() || m_landingTime > m_tuning.m_maxLandingTime) GameOver();
}

// The finishing step in force: one installed from outside, else the phase's own.
void Hero::FinishingStep() {
    // OnFixedUpdate comes here only in a finishing phase. The return keeps the phase's own step
    // from moving the hero a second time.
    if (finishMovement) {
        finishMovement();
        return;
    }
    switch (m_phase) {
        case FlightPhase::GlidingOut: m_flight.SubLevelFinishMove(*this); break;
        case FlightPhase::Parachute: m_landing.ParachuteInputMove(*this); break;
        case FlightPhase::Landing: m_landing.ParachuteMove(*this); break;
        case FlightPhase::FatalLanding: m_landing.DieWithParachuteMove(*this); break;
        default: break;
    }
}

// Ends the physics step's work, but in Landed, Settle and OnTriggerStay still act.
bool Hero::Ended() const {
    return m_phase == FlightPhase::Crashed || m_phase == FlightPhase::Landed || m_phase == FlightPhase::LandedOnBox;
}

bool Hero::Finishing() const { return m_phase == FlightPhase::GlidingOut || Landing(); }

// Under the parachute, or steering down to the platform: a level's last stage.
bool Hero::Landing() const {
    return m_phase == FlightPhase::Parachute || m_phase == FlightPhase::Landing || m_phase == FlightPhase::FatalLanding;
}

bool Hero::OutOfStage() const {
    // After an ordinary stage's finish the hero glides out of the stage on purpose.
    if (m_phase == FlightPhase::GlidingOut) return false;
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    glm::vec3 lo, hi;
    // Without a level or known ground bounds the hero is never out of the stage.
    if (!level || !level->GroundBounds(lo, hi)) return false;
    const glm::vec3 p = GetNode()->Position();
    const float m = m_tuning.m_stageMargin;
    // The sides and the bottom are checked, with no ceiling. With lo.x at -50 and a margin of 20,
    // x = -70 is still inside and -71 is out.
    return p.x < lo.x - m || p.x > hi.x + m || p.z < lo.z - m || p.z > hi.z + m || p.y < lo.y - m;
}

// Replaces the whole local rotation, so a turn set on the node before is lost.
void Hero::Pitch(float radians) { GetNode()->SetLocalRotation(Math::Pitch(radians)); }

// Clamps each component by itself, so the direction can change: (5, -50, 40) within (0, -40, 0)
// and (0, 40, 30) gives (0, -40, 30). A NaN fails both comparisons and passes through.
glm::vec3 Hero::ForceClamp(const glm::vec3& v, const glm::vec3& min, const glm::vec3& max) {
    glm::vec3 r = v;
    for (int i = 0; i < 3; ++i) {
        if (r[i] < min[i])
            r[i] = min[i];
        else if (r[i] > max[i])
            r[i] = max[i];
    }
    return r;
}

void Hero::MoveDown() { m_flight.MoveDown(*this); }

void Hero::MoveUp() { m_flight.MoveUp(*this); }

void Hero::Rotation() { m_flight.Rotation(*this); }

void Hero::OnTriggerEnter(Collider& other) {
    // The object answers the touch itself; the list is taken first, as an
    // answer may change what the object carries.
    m_contacts.clear();
    other.GetNode()->GetComponents(m_contacts);
    for (HeroContact* c : m_contacts) c->OnHeroHit(*this);
}

// Tested on every stay, not on entry, because the hero may reach the box before it comes to rest.
// Entering LandedOnBox makes the first test fail from then on, so the win window is asked for once
// per run.
void Hero::OnTriggerStay(Collider& other) {
    if (m_phase != FlightPhase::Landed || !other.GetNode()->CompareTag("FinishBox")) return;
    if (RunScreens* ui = Screens()) ui->ShowWin(Stats::Instance().level(), 0.0f);
    Enter(FlightPhase::LandedOnBox);
}

void Hero::Ring() {
    SoundsMan::Play("ring", 0.0f);
    AddRing(1);
    Vibro::Medium();
}

void Hero::AddRing(int score) {
    Stats& stats = Stats::Instance();
    stats.rings(stats.rings() + score);
    Vibro::Medium();
    // The counter gets the new total, not the gain: 41 rings and a score of 1 show 42.
    if (RunHud* hud = Hud()) hud->Rings(stats.rings());
}

void Hero::Crystal() {
    SoundsMan::Play("jewel", 0.0f);
    AddGem(1);
    Vibro::Medium();
}

void Hero::AddGem(int score) {
    Stats& stats = Stats::Instance();
    stats.gems(stats.gems() + score);
    if (RunHud* hud = Hud()) hud->Gems(stats.gems());
}

// Ends the run in a crash and hands the body over to the ragdoll. Called from the physics step
// here, and registered so that it can be called by name.
void Hero::GameOver() {
    // Off before the ragdoll is let loose, so the wreck collects and hits nothing more through the
    // trigger.
    if (BoxCollider* trigger = m_Trigger.Get()) trigger->GetNode()->SetActive(false);
    if (Game* game = Game::Instance()) game->onGameOver();
    Enter(FlightPhase::Crashed);
    if (RigidBody* rb = m_rb.Get()) {
        // The main body stops here; the ragdoll's own bodies carry the motion on.
        rb->SetUseGravity(false);
        rb->SetVelocity(glm::vec3(0.0f));
    }
    // Released with a speed of 10 along +z, the stage's forward direction, whatever the speed at
    // the crash.
    SetRagdoll(false, Forward * 10.0f);
    // The animator and the pose rig must both let go, or they would go on posing the bones that
    // the ragdoll moves.
    if (Animator* a = m_animatorHero.Get()) a->SetEnabled(false);
    EnablePose(false);
    if (Animator* a = m_animatorParachute.Get()) a->Rebind();
    // Entries whose listener is gone are skipped here, and removed by the next add or remove.
    for (size_t i = 0; i < _playerIsDie.size(); ++i)
        if (_playerIsDie[i].listener && _playerIsDie[i].handler) _playerIsDie[i].handler(*this);
    Vibro::Medium();
}

void Hero::SetRagdoll(bool isKinematic, const glm::vec3& velocity) { m_ragdoll.Set(isKinematic, velocity); }

// The pose rig drives the bones while the animator does; a ragdoll moves them otherwise.
void Hero::EnablePose(bool enable) {
    if (PoseRig* rig = m_poseRig.Get()) rig->SetEnabled(enable);
}

// A last stage goes on under the parachute and leaves the trigger on, so touches still count down
// to the box. An ordinary stage switches the trigger off and lets the hero glide away.
void Hero::Finish(bool lastSubLevel, Node* boxPlatform) {
    if (lastSubLevel) {
        EnableParachute();
        if (CameraController* cam = CameraController::Instance()) cam->m_animFinish = true;
        if (Game* game = Game::Instance()) game->onComplete();
        m_landing.SteerTo(boxPlatform);
        return;
    }
    if (BoxCollider* trigger = m_Trigger.Get()) trigger->GetNode()->SetActive(false);
    if (RigidBody* rb = m_rb.Get()) {
        // Gravity and a drag of 1 act on the body while it glides out; Reset takes both back.
        rb->SetUseGravity(true);
        rb->SetDrag(1.0f);
    }
    // Calls ShowTrail directly, so the trails are shown here whatever the speed.
    if (HandsTrail* hands = m_handsTrail.Get(); hands && hands->m_enableTrail) hands->ShowTrail(true);
    // From here OutOfStage answers false, so leaving the ground bounds is no crash.
    Enter(FlightPhase::GlidingOut);
    if (Game* game = Game::Instance()) game->onFinish();
    if (RunScreens* ui = Screens()) ui->ShowRingCounter(Stats::Instance().rings(), RingCounter::GetRingsCount(), 0.6f);
    if (CameraController* cam = CameraController::Instance()) cam->m_animFinish = false;
    m_landing.SteerTo(boxPlatform);
}

void Hero::EnableParachute() { m_landing.EnableParachute(*this); }

void Hero::DetectFinishPlatform() { m_landing.DetectFinishPlatform(*this); }

void Hero::ActionDetectPlatform(Node*) { m_landing.ActionDetectPlatform(*this); }

void Hero::OnFinishPlatform(Node* platform) { m_landing.OnFinishPlatform(*this, platform); }

// The installed step is cleared on every call, even when the phase stays the same. Whoever
// installs one must therefore do it after the phase change, not before.
void Hero::Enter(FlightPhase next) {
    m_phase = next;
    finishMovement = FinishMovement();
}

// A snapshot by value: it does not follow the run afterwards, and its node pointers own nothing.
FlightState Hero::State() const {
    FlightState s;
    s.phase = m_phase;
    s.started = m_phase != FlightPhase::Waiting;
    s.ended = Ended();
    // Derived from the timer, not stored: at 0.2 s of a 0.35 s wind-up it is true, and a crash
    // makes it false at once.
    s.windingUp = s.started && !s.ended && m_startAnimTimer < m_tuning.m_startAnimTime;
    s.finishing = Finishing();
    s.pressed = m_pressed;
    s.diving = m_flight.Diving();
    s.canDive = m_canDive;
    s.canUpMove = m_canUpMove;
    s.onFinishedPlatform = m_landing.OnPlatform();
    s.searchingPlatform = m_landing.Searching();
    s.attitude = m_currentDotAngle;
    s.speed = m_curVelositySpeed;
    s.windupTime = m_startAnimTimer;
    s.landingForce = m_landing.LandingForce();
    s.landingTime = m_landingTime;
    s.motion = m_flight.Motion();
    s.lastPos = m_flight.LastPos();
    s.boxMoveTo = m_landing.BoxMoveTo();
    s.platform = m_landing.Platform();
    return s;
}

// The first match wins: a finishing phase entered before the wind-up is over still reads "windup",
// and "flying" is what remains.
const char* Hero::StateName() const {
    const FlightState s = State();
    if (!s.started) return "waiting";
    if (s.ended) return "ended";
    if (s.windingUp) return "windup";
    if (s.finishing) return "finishing";
    return "flying";
}

// Tuning fields are reached through m_tuning but registered under flat names, so moving one
// between Hero and HeroTuning need not change its registered name. The methods include those that
// Invoke names by string, so a rename has to be made in both places.
void Hero::RegisterType() {
    TypeRegistry::Instance()
        .Register<Hero>("Hero")
        .Field("m_animatorHero", &Hero::m_animatorHero)
        .Field("m_animatorParachute", &Hero::m_animatorParachute)
        .Field("m_parachute", &Hero::m_parachute)
        .Field("m_ragdollRoot", &Hero::m_ragdollRoot)
        .Field("m_trailFx", &Hero::m_trailFx)
        .Field("m_rb", &Hero::m_rb)
        .Field("m_Trigger", &Hero::m_Trigger)
        .Field("m_EnableTrail", &Hero::m_tuning, &HeroTuning::m_EnableTrail)
        .Field("m_handsTrail", &Hero::m_handsTrail)
        .Field("m_dustEffect", &Hero::m_dustEffect)
        .Field("m_HeroMoveForward", &Hero::m_HeroMoveForward)
        .Field("m_startForce", &Hero::m_tuning, &HeroTuning::m_startForce)
        .Field("moveUp", &Hero::m_tuning, &HeroTuning::moveUp)
        .Field("m_speedUp", &Hero::m_tuning, &HeroTuning::m_speedUp)
        .Field("m_minVelocityToDive", &Hero::m_tuning, &HeroTuning::m_minVelocityToDive)
        .Field("m_maxHieghtToGround", &Hero::m_tuning, &HeroTuning::m_maxHieghtToGround)
        .Field("m_setImpulse", &Hero::m_tuning, &HeroTuning::m_setImpulse)
        .Field("m_canDieOnFinish", &Hero::m_tuning, &HeroTuning::m_canDieOnFinish)
        .Field("m_breakSpeed", &Hero::m_tuning, &HeroTuning::m_breakSpeed)
        .Field("m_minHeightToFinishPlatform", &Hero::m_tuning, &HeroTuning::m_minHeightToFinishPlatform)
        .Field("m_minVelocityYToFinishPlatform", &Hero::m_tuning, &HeroTuning::m_minVelocityYToFinishPlatform)
        .Field("m_calmForwardForce", &Hero::m_tuning, &HeroTuning::m_calmForwardForce)
        .Field("m_calmDownMultiply", &Hero::m_tuning, &HeroTuning::m_calmDownMultiply)
        .Field("m_DownMultiplyTap", &Hero::m_tuning, &HeroTuning::m_DownMultiplyTap)
        .Field("m_stageMargin", &Hero::m_tuning, &HeroTuning::m_stageMargin)
        .Field("m_maxLandingTime", &Hero::m_tuning, &HeroTuning::m_maxLandingTime)
        .Method("Jump", &Hero::Jump)
        .Method("StartForce", &Hero::StartForce)
        .Method("EnableDiveDetect", &Hero::EnableDiveDetect)
        .Method("EnableUpMove", &Hero::EnableUpMove)
        .Method("GameOver", &Hero::GameOver)
        .Method("EnableParachute", &Hero::EnableParachute);
}
