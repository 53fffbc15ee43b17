#include "hero/Hero.h"

#include <algorithm>
#include <cmath>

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
#include "platform/math/Trig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/TypeBuilder.h"

namespace {

const glm::vec3 Up(0, 1, 0);
const glm::vec3 Down(0, -1, 0);
const glm::vec3 Forward(0, 0, 1);
const glm::vec3 FlightMin(0, -40, 0);
const glm::vec3 FlightMax(0, 40, 30);

RunScreens* Screens() {
    Game* game = Game::Instance();
    return game ? game->m_ui.Get() : nullptr;
}

RunHud* Hud() {
    RunScreens* ui = Screens();
    return ui ? ui->GameHud() : nullptr;
}

float Acos(float a) { return Math::Acos(Math::Clamp(a, -1.0f, 1.0f)); }

}  // namespace

Hero* Hero::FromGame() {
    Game* game = Game::Instance();
    return game ? dynamic_cast<Hero*>(game->m_hero.Get()) : nullptr;
}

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
    m_layer = Layers::GetMask({"PlatformCollider"});
    if (Animator* a = m_animatorHero.Get()) m_poseRig = Ref<PoseRig>(a->GetNode()->GetComponent<PoseRig>());
    m_ragdollBodies.clear();
    m_bones.clear();
    if (Node* root = m_ragdollRoot.Get()) {
        std::vector<RigidBody*> bodies;
        root->GetComponentsInChildren<RigidBody>(bodies, true);
        for (RigidBody* b : bodies) {
            m_ragdollBodies.emplace_back(b);
            Node* n = b->GetNode();
            m_bones.push_back({Ref<Node>(n), n->LocalPosition(), n->LocalRotation()});
        }
    }
}

void Hero::Reset(const glm::vec3& resetPos, const glm::vec3& finihsPos) {
    SetRagdoll(true, glm::vec3(0.0f));
    if (Animator* a = m_animatorHero.Get()) a->SetEnabled(true);
    EnablePose(true);
    if (Node* p = m_parachute.Get()) p->SetActive(false);

    Node* self = GetNode();
    self->SetRotation(glm::quat(1, 0, 0, 0));
    self->SetParent(m_parent.Get(), true);
    self->SetPosition(resetPos);
    m_finishPos = finihsPos;

    if (RigidBody* rb = m_rb.Get()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetUseGravity(false);
        rb->SetKinematic(false);
        rb->SetDrag(0.0f);
    }

    m_platformdetect = true;
    m_onFinishedPlatform = m_isFinished = m_started = m_pressed = m_isGameOver = m_detectBoxDown = false;
    m_animFlyFactor = m_animWingFactor = m_animDiveFactor = 0.0f;
    m_startAnimTimer = 0.0f;

    if (Animator* a = m_animatorHero.Get()) a->Rebind();
    if (Animator* a = m_animatorParachute.Get()) a->Rebind();
    RestPose();
    if (Node* fx = m_trailFx.Get())
        if (auto* trail = fx->GetComponent<TrailRenderer>()) trail->Clear();
    if (BoxCollider* trigger = m_Trigger.Get()) trigger->GetNode()->SetActive(true);

    if (HandsTrail* hands = m_handsTrail.Get()) {
        hands->m_enableTrail = m_EnableTrail;
        if (m_EnableTrail) hands->EnadleTrail(false);
    }

    if (HeroMoveForward* push = m_HeroMoveForward.Get()) push->StartReset();
    if (DustEffect* dust = m_dustEffect.Get()) dust->m_disable = false;

    m_canDive = m_canUpMove = false;
    m_landingForce = m_calmForwardForce;
    m_landingTime = 0.0f;
    m_landing = false;

    FinishBoxAction::Reset();
}

void Hero::onClick(bool pressed) {
    if (pressed && !m_started) {
        m_started = true;
        Invoke("EnableDiveDetect", 2.0f);
        Invoke("EnableUpMove", 0.7f);
        Jump();
    }
    m_pressed = pressed;
}

void Hero::Jump() {
    SoundsMan::Play("jump", 0.0f);
    if (Animator* a = m_animatorHero.Get()) a->SetBool("is_jump", true);
    Invoke("StartForce", m_startAnimTime);
}

void Hero::StartForce() {
    if (RigidBody* rb = m_rb.Get()) rb->AddForce(m_startForce, ForceMode::Impulse);
}

void Hero::OnFixedUpdate() {
    RigidBody* rb = m_rb.Get();
    if (!rb) return;
    m_curVelositySpeed = glm::length(rb->Velocity());
    if (!m_started || m_isGameOver) return;
    const float dt = DeltaTime();
    if (m_startAnimTimer < m_startAnimTime) {
        m_currentDotAngle = 1.0f;
        m_startAnimTimer += dt;
        return;
    }
    m_record.Speed(m_curVelositySpeed);
    if (m_isFinished) {
        finishMovement();
    } else {
        if (m_pressed && m_canUpMove)
            MoveUp();
        else
            MoveDown();
        SendAnimFactors();
        Rotation();
    }
    if (m_platformdetect) DetectFinishPlatform();
    if (m_isGameOver) return;
    if (Landing()) m_landingTime += dt;
    if (OutOfStage() || m_landingTime > m_maxLandingTime) GameOver();
}

// Under the parachute, or steering down to the platform: a level's last stage.
bool Hero::Landing() const { return m_isFinished && m_landing; }

bool Hero::OutOfStage() const {
    // After an ordinary stage's finish the hero glides out of the stage on purpose.
    if (m_isFinished && !Landing()) return false;
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    glm::vec3 lo, hi;
    if (!level || !level->GroundBounds(lo, hi)) return false;
    const glm::vec3 p = GetNode()->Position();
    const float m = m_stageMargin;
    return p.x < lo.x - m || p.x > hi.x + m || p.z < lo.z - m || p.z > hi.z + m || p.y < lo.y - m;
}

void Hero::SendAnimFactors() {
    m_animFlyFactor = Math::Clamp01(m_animFlyFactor);
    m_animWingFactor = Math::Clamp01(m_animWingFactor);
    m_animDiveFactor = Math::Clamp01(m_animDiveFactor);
    if (Animator* a = m_animatorHero.Get()) {
        a->SetFloat("fly", m_animFlyFactor);
        a->SetFloat("fly_wings", m_animWingFactor);
        a->SetFloat("falling", m_animDiveFactor);
    }
}

void Hero::Pitch(float radians) { GetNode()->SetLocalRotation(Math::Pitch(radians)); }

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

void Hero::MoveDown() {
    RigidBody& rb = *m_rb;
    const float dt = DeltaTime();
    rb.SetUseGravity(true);
    if (HeroMoveForward* push = m_HeroMoveForward.Get()) push->MoveForward(true, false);
    m_dive = false;
    m_animFlyFactor += 3.0f * dt;
    m_animWingFactor = 1.0f - m_animFlyFactor;
    if (HandsTrail* hands = m_handsTrail.Get()) hands->Activate(0.0f, false);
    rb.SetVelocity(ForceClamp(rb.Velocity(), FlightMin, FlightMax));
    m_record.AfterFlightStep(rb.Velocity());
}

void Hero::MoveUp() {
    RigidBody& rb = *m_rb;
    const float dt = DeltaTime();
    const float s = glm::length(rb.Velocity());
    // At exactly 10 the division gives +infinity, which clamps to the slowest pacing.
    const float k = Math::Clamp(20.0f / (s - 10.0f) - 1.0f, 0.0f, 1.2f);
    DustEffect* dust = m_dustEffect.Get();
    if (!m_dive && dust && dust->m_canVibro) dust->VibroEffect(k * 0.2f + 0.04f);
    m_animWingFactor += 5.0f * dt;
    m_animFlyFactor = 1.0f - m_animWingFactor;

    RaycastHit hit;
    if (Physics::Raycast(GetNode()->Position(), Down, 400.0f, Layers::DefaultRaycastLayers(), hit) && hit.distance > m_maxHieghtToGround)
        m_dive = true;
    if (m_dive) {
        rb.SetUseGravity(true);
        if (HeroMoveForward* push = m_HeroMoveForward.Get()) push->MoveForward(true, false);
        if (HandsTrail* hands = m_handsTrail.Get()) hands->Activate(0.0f, false);
        m_currentDotAngle = Math::Lerp(m_currentDotAngle, 0.8f, dt);
        Pitch(Acos(m_currentDotAngle));
        return;
    }
    if (glm::length(rb.Velocity()) < m_minVelocityToDive && m_canDive) m_dive = true;
    rb.SetVelocity(Math::Slerp(rb.Velocity(), glm::vec3(0.0f, moveUp.y, 0.0f), m_speedUp * dt));
    if (HandsTrail* hands = m_handsTrail.Get()) hands->Activate(m_curVelositySpeed, false);
    rb.SetVelocity(ForceClamp(rb.Velocity(), FlightMin, FlightMax));
    m_record.AfterFlightStep(rb.Velocity());
}

void Hero::Rotation() {
    if (m_dive) return;
    const glm::vec3 pos = GetNode()->Position();
    dir = pos - prevPos;
    float a = glm::dot(Up, Math::SafeNormalize(dir));
    // Turning the nose down is eased; turning it up is immediate.
    if (a < m_currentDotAngle) a = Math::Lerp(m_currentDotAngle, a, 2.0f * DeltaTime());
    m_currentDotAngle = a;
    Pitch(Acos(a));
    prevPos = pos;
}

void Hero::OnTriggerEnter(Collider& other) {
    // The object answers the touch itself; the list is taken first, as an
    // answer may change what the object carries.
    m_contacts.clear();
    other.GetNode()->GetComponents(m_contacts);
    for (HeroContact* c : m_contacts) c->OnHeroHit(*this);
}

void Hero::OnTriggerStay(Collider& other) {
    if (!m_detectBoxDown || !other.GetNode()->CompareTag("FinishBox")) return;
    if (RunScreens* ui = Screens()) ui->ShowWin(Stats::Instance().level(), 0.0f);
    m_detectBoxDown = false;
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

void Hero::GameOver() {
    if (BoxCollider* trigger = m_Trigger.Get()) trigger->GetNode()->SetActive(false);
    if (Game* game = Game::Instance()) game->onGameOver();
    m_isGameOver = true;
    if (RigidBody* rb = m_rb.Get()) {
        rb->SetUseGravity(false);
        rb->SetVelocity(glm::vec3(0.0f));
    }
    SetRagdoll(false, Forward * 10.0f);
    if (Animator* a = m_animatorHero.Get()) a->SetEnabled(false);
    EnablePose(false);
    if (Animator* a = m_animatorParachute.Get()) a->Rebind();
    for (size_t i = 0; i < _playerIsDie.size(); ++i)
        if (_playerIsDie[i].listener && _playerIsDie[i].handler) _playerIsDie[i].handler(*this);
    Vibro::Medium();
}

void Hero::SetRagdoll(bool isKinematic, const glm::vec3& velocity) {
    for (auto& ref : m_ragdollBodies) {
        RigidBody* b = ref.Get();
        if (!b) continue;
        b->SetKinematic(isKinematic);
        b->SetUseGravity(!isKinematic);
        b->SetVelocity(velocity);
        b->SetAngularVelocity(velocity);
    }
}

// The pose rig drives the bones while the animator does; a ragdoll moves them otherwise.
void Hero::EnablePose(bool enable) {
    if (PoseRig* rig = m_poseRig.Get()) rig->SetEnabled(enable);
}

// The ragdoll leaves the bones where it threw them; a new run starts from the model's rest.
void Hero::RestPose() {
    for (const Bone& b : m_bones)
        if (Node* n = b.node.Get()) {
            n->SetLocalPosition(b.position);
            n->SetLocalRotation(b.rotation);
        }
}

void Hero::Finish(bool lastSubLevel) {
    if (lastSubLevel) {
        EnableParachute();
        if (CameraController* cam = CameraController::Instance()) cam->m_animFinish = true;
        if (Game* game = Game::Instance()) game->onComplete();
        return;
    }
    if (BoxCollider* trigger = m_Trigger.Get()) trigger->GetNode()->SetActive(false);
    if (RigidBody* rb = m_rb.Get()) {
        rb->SetUseGravity(true);
        rb->SetDrag(1.0f);
    }
    m_isFinished = true;
    if (HandsTrail* hands = m_handsTrail.Get(); hands && hands->m_enableTrail) hands->ShowTrail(true);
    finishMovement = FinishMovement::Of<Hero, &Hero::SubLevelFinishMove>(this);
    if (Game* game = Game::Instance()) game->onFinish();
    if (RunScreens* ui = Screens()) ui->ShowRingCounter(Stats::Instance().rings(), RingCounter::GetRingsCount(), 0.6f);
    if (CameraController* cam = CameraController::Instance()) cam->m_animFinish = false;
}

void Hero::SubLevelFinishMove() {
    RigidBody& rb = *m_rb;
    const float dt = DeltaTime();
    const glm::vec3 v = rb.Velocity();
    rb.SetVelocity(ForceClamp(v, glm::vec3(0, -20, v.z), glm::vec3(0, 0, 50)));
    m_currentDotAngle = Math::Lerp(m_currentDotAngle, 0.0f, 4.0f * dt);
    Pitch(Acos(m_currentDotAngle));
    Node* self = GetNode();
    self->SetPosition(self->Position() + glm::vec3(0.0f, 0.2f, 0.3f));
    m_animWingFactor += 3.0f * dt;
    m_animFlyFactor = 1.0f - m_animWingFactor;
    m_animDiveFactor = 0.0f;
    SendAnimFactors();
}

void Hero::PushBy(const glm::vec3& force) {
    if (RigidBody* rb = m_rb.Get()) rb->AddForce(force, ForceMode::Force);
}

void Hero::Impulse(const glm::vec3& impulse) {
    if (RigidBody* rb = m_rb.Get()) rb->AddForce(impulse, ForceMode::Impulse);
}

void Hero::EnableParachute() {
    if (Node* p = m_parachute.Get()) p->SetActive(true);
    SoundsMan::Play("parachute", 0.0f);
    Vibro::Medium();
    ParachuteAnim();
    if (HandsTrail* hands = m_handsTrail.Get(); hands && hands->m_enableTrail) hands->EnadleTrail(false);
    finishMovement = FinishMovement::Of<Hero, &Hero::ParachuteInputMove>(this);
    m_landing = true;
    // A touch held through the finish does not count: the player presses again.
    m_pressed = false;
    m_isFinished = true;
    if (DustEffect* dust = m_dustEffect.Get()) dust->DisableDetect();
    if (RigidBody* rb = m_rb.Get()) {
        const glm::vec3 v = rb->Velocity();
        rb->SetVelocity(ForceClamp(v, glm::vec3(0, -5, v.z), glm::vec3(0, 0, 25)));
    }
}

void Hero::ParachuteAnim() {
    if (Animator* a = m_animatorHero.Get()) a->SetBool("is_parachute", true);
    if (Animator* a = m_animatorParachute.Get()) a->Play("Parachute");
    m_currentDotAngle = 0.65f;
    if (m_setImpulse) Impulse((Up - Forward * 0.5f) * 50.0f);
}

void Hero::ParachuteInputMove() {
    RigidBody& rb = *m_rb;
    const float dt = DeltaTime();
    const glm::vec3 gravity = Physics::Gravity();
    if (m_pressed) {
        if (DustEffect* dust = m_dustEffect.Get(); dust && dust->m_canVibro) dust->VibroEffect(0.2f);
        rb.SetUseGravity(true);
        m_currentDotAngle = Math::Lerp(m_currentDotAngle, 0.85f, dt);
        if (rb.Velocity().y > -25.0f) {
            PushBy(gravity * m_DownMultiplyTap);
            PushBy(Forward * m_landingForce);
        } else {
            // Sinking at 25 or faster, it floats as if released, keeping its attitude.
            rb.SetDrag(0.55f);
            rb.SetUseGravity(false);
            PushBy(gravity * m_calmDownMultiply);
        }
        RaycastHit hit;
        if (Physics::Raycast(GetNode()->Position(), Down, 30.0f, m_layer, hit) && hit.node->CompareTag("FinishPlatform") &&
            hit.distance < 25.0f && rb.Velocity().y < -10.0f) {
            const glm::vec3 v = rb.Velocity();
            rb.SetVelocity(Math::Lerp(v, glm::vec3(v.x, -8.0f, v.z), 2.0f * dt));
        }
    } else {
        m_currentDotAngle = Math::Lerp(m_currentDotAngle, 1.0f, 1.5f * dt);
        rb.SetDrag(0.55f);
        rb.SetUseGravity(false);
        PushBy(gravity * m_calmDownMultiply);
    }
    if (Node* box = m_BoxMoveTo.Get())
        PushBy(Math::SafeNormalize(box->Position() - GetNode()->Position()) * m_calmForwardForce);
    Pitch(-Acos(m_currentDotAngle));
}

void Hero::DetectFinishPlatform() {
    RaycastHit hit;
    if (!Physics::Raycast(GetNode()->Position(), Down, m_minHeightToFinishPlatform, m_layer, hit)) return;
    if (!hit.node->CompareTag("FinishPlatform")) return;
    ActionDetectPlatform(hit.node);
    m_platformdetect = false;
}

void Hero::ActionDetectPlatform(Node*) {
    Animator* anim = m_animatorHero.Get();
    if (!anim || !anim->GetBool("is_parachute")) ParachuteAnim();
    RigidBody& rb = *m_rb;
    float back = 0.5f;
    if (rb.Velocity().y > m_minVelocityYToFinishPlatform) {
        finishMovement = FinishMovement::Of<Hero, &Hero::ParachuteMove>(this);
    } else {
        finishMovement = m_canDieOnFinish ? FinishMovement::Of<Hero, &Hero::DieWithParachuteMove>(this)
                                          : FinishMovement::Of<Hero, &Hero::ParachuteMove>(this);
        back = 0.8f;
    }
    if (m_setImpulse) Impulse((Up - Forward * back) * 75.0f);
    rb.SetDrag(4.0f);
    rb.SetUseGravity(true);
    m_isFinished = true;
    m_landing = true;
}

void Hero::OnFinishPlatform(Node* platform) {
    if (finishMovement == FinishMovement::Of<Hero, &Hero::DieWithParachuteMove>(this)) {
        GameOver();
        return;
    }
    if (platform) m_platform = Ref<Node>(platform);
    if (RigidBody* rb = m_rb.Get()) rb->SetUseGravity(false);
    if (!m_onFinishedPlatform) SoundsMan::Play("landing", 0.0f);
    m_onFinishedPlatform = true;
    if (Animator* a = m_animatorHero.Get()) {
        a->SetFloat("fly", 0.0f);
        a->SetFloat("fly_wings", 0.0f);
        a->SetFloat("falling", 0.0f);
        a->SetBool("is_parachute", false);
        a->SetBool("is_jump", false);
    }
    if (Animator* a = m_animatorParachute.Get()) a->Rebind();
}

void Hero::ParachuteMove() {
    RigidBody& rb = *m_rb;
    const float dt = DeltaTime();
    m_currentDotAngle = Math::Lerp(m_currentDotAngle, 1.0f, 1.4f * dt);
    Pitch(-Acos(m_currentDotAngle));
    if (!m_onFinishedPlatform) {
        PushBy(Physics::Gravity() * 1.5f);
        PushBy(Forward * m_landingForce * rb.Drag());
        return;
    }
    Node* self = GetNode();
    const glm::vec3 pos = self->Position();
    const float floor = m_platform ? m_platform->Position().y + 0.4f : pos.y;
    self->SetPosition(Math::Lerp(pos, glm::vec3(pos.x, floor, pos.z), 40.0f * dt));
    rb.SetVelocity(Math::Slerp(rb.Velocity(), glm::vec3(0.0f), m_breakSpeed * dt));
    m_landingForce = Math::Lerp(m_landingForce, 0.0f, dt);
    PushBy(Forward * m_landingForce * rb.Drag());
    if (rb.Velocity().z < 1.0f) {
        rb.SetVelocity(glm::vec3(0.0f));
        OnFinishPlatform(nullptr);
        if (Game* game = Game::Instance()) game->onFinish();
        FinishBoxAction::EnableAnim();
        m_detectBoxDown = true;
        m_isGameOver = true;
    }
}

void Hero::DieWithParachuteMove() {
    const float dt = DeltaTime();
    m_currentDotAngle = Math::Lerp(m_currentDotAngle, 0.3f, 2.0f * dt);
    Pitch(-Acos(m_currentDotAngle));
    m_landingForce = 200.0f;
    PushBy(Forward * 200.0f * m_rb->Drag());
}

const char* Hero::StateName() const {
    if (!m_started) return "waiting";
    if (m_isGameOver) return "ended";
    if (m_startAnimTimer < m_startAnimTime) return "windup";
    if (m_isFinished) return "finishing";
    return "flying";
}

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
        .Field("m_EnableTrail", &Hero::m_EnableTrail)
        .Field("m_handsTrail", &Hero::m_handsTrail)
        .Field("m_dustEffect", &Hero::m_dustEffect)
        .Field("m_HeroMoveForward", &Hero::m_HeroMoveForward)
        .Field("m_startForce", &Hero::m_startForce)
        .Field("moveUp", &Hero::moveUp)
        .Field("m_speedUp", &Hero::m_speedUp)
        .Field("m_minVelocityToDive", &Hero::m_minVelocityToDive)
        .Field("m_maxHieghtToGround", &Hero::m_maxHieghtToGround)
        .Field("m_setImpulse", &Hero::m_setImpulse)
        .Field("m_canDieOnFinish", &Hero::m_canDieOnFinish)
        .Field("m_breakSpeed", &Hero::m_breakSpeed)
        .Field("m_minHeightToFinishPlatform", &Hero::m_minHeightToFinishPlatform)
        .Field("m_minVelocityYToFinishPlatform", &Hero::m_minVelocityYToFinishPlatform)
        .Field("m_calmForwardForce", &Hero::m_calmForwardForce)
        .Field("m_calmDownMultiply", &Hero::m_calmDownMultiply)
        .Field("m_DownMultiplyTap", &Hero::m_DownMultiplyTap)
        .Field("m_stageMargin", &Hero::m_stageMargin)
        .Field("m_maxLandingTime", &Hero::m_maxLandingTime)
        .Method("Jump", &Hero::Jump)
        .Method("StartForce", &Hero::StartForce)
        .Method("EnableDiveDetect", &Hero::EnableDiveDetect)
        .Method("EnableUpMove", &Hero::EnableUpMove)
        .Method("GameOver", &Hero::GameOver)
        .Method("EnableParachute", &Hero::EnableParachute);
}
