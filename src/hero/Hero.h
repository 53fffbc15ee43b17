#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "game/PlayerHero.h"
#include "hero/FinishMovement.h"
#include "hero/FlightRecord.h"
#include "hero/FlightState.h"
#include "hero/HeroFlight.h"
#include "hero/HeroLanding.h"
#include "hero/HeroRagdoll.h"
#include "hero/HeroTuning.h"
#include "platform/scene/Component.h"

class Animator;
class BoxCollider;
class Collider;
class DustEffect;
class HandsTrail;
class HeroContact;
class HeroMoveForward;
class Node;
class PoseRig;
class RigidBody;

// The player character: touch input, the jump, one step of flight (or of
// finishing) per physics step, and its trigger volume, which tells what it
// touches to answer for itself (HeroContact). At a crash the character
// becomes a ragdoll. Its run stands in one phase (FlightPhase, changed by
// Enter alone); what the designer sets is its tuning, read from the scene;
// others read the run through State().
class Hero : public Component, public PlayerHero {
public:
    // A finishing step installed from outside (the booster's): while one is
    // set it runs in place of the phase's own; the next phase clears it.
    FinishMovement finishMovement;
    Ref<Animator> m_animatorHero;
    Ref<Animator> m_animatorParachute;
    Ref<Node> m_parachute;
    Ref<Node> m_ragdollRoot;
    Ref<Node> m_trailFx;
    Ref<RigidBody> m_rb;
    Ref<BoxCollider> m_Trigger;
    Ref<HandsTrail> m_handsTrail;
    Ref<DustEffect> m_dustEffect;
    Ref<HeroMoveForward> m_HeroMoveForward;
    HeroTuning m_tuning;

    // The hero the game controller holds, when it is this kind of hero.
    static Hero* FromGame();

    // PlayerIsDie: raised at a crash with the hero as sender. A listener's
    // handler ends with the listener.
    using DieHandler = std::function<void(Hero& sender)>;
    static void AddPlayerIsDie(Component* listener, DieHandler handler);
    static void RemovePlayerIsDie(Component* listener);

    // PlayerHero
    void Reset(const glm::vec3& resetPos, const glm::vec3& finihsPos) override;
    void onClick(bool pressed) override;
    glm::vec3 HeroPosition() const override;
    glm::vec3 BodyVelocity() const override;

    FlightState State() const;
    FlightPhase Phase() const { return m_phase; }
    // How the hero stands, for the report: waiting, windup, flying, finishing or ended.
    const char* StateName() const;
    const FlightRecord& Record() const { return m_record; }
    // The booster sets the attitude (the cosine of the hero's pitch) it flies at.
    void SetAttitude(float cosine) { m_currentDotAngle = cosine; }

    void Jump();
    void EnableDiveDetect() { m_canDive = true; }
    void EnableUpMove() { m_canUpMove = true; }
    void StartForce();
    void MoveDown();
    void MoveUp();
    void Rotation();
    static glm::vec3 ForceClamp(const glm::vec3& v, const glm::vec3& min, const glm::vec3& max);
    void Ring();
    void Crystal();
    void GameOver();
    void SetRagdoll(bool isKinematic, const glm::vec3& velocity);
    // The stage's finish reached; the parachute steers toward `boxPlatform`.
    void Finish(bool lastSubLevel, Node* boxPlatform);
    void EnableParachute();
    void DetectFinishPlatform();
    void ActionDetectPlatform(Node* platform);
    void OnFinishPlatform(Node* platform);

    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    static void RegisterType();

private:
    // The flight and the landing are the hero's steps: they move its phase,
    // its touch and its attitude.
    friend class HeroFlight;
    friend class HeroLanding;
    struct DieListener {
        Ref<Component> listener;
        DieHandler handler;
    };

    // The one place the phase changes.
    void Enter(FlightPhase next);
    void FinishingStep();
    void AddRing(int score);
    void AddGem(int score);
    void Pitch(float radians);
    void EnablePose(bool enable);
    float DeltaTime() const;
    bool Ended() const;
    bool Finishing() const;
    bool Landing() const;
    bool OutOfStage() const;

    FlightPhase m_phase = FlightPhase::Waiting;
    // Facts of the run beside its phase.
    bool m_pressed = false;
    bool m_canDive = false;
    bool m_canUpMove = false;
    float m_currentDotAngle = 1.0f;
    float m_curVelositySpeed = 0.0f;
    float m_startAnimTimer = 0.0f;
    float m_landingTime = 0.0f;
    glm::vec3 m_finishPos{0.0f};
    Ref<Node> m_parent;

    HeroFlight m_flight;
    HeroLanding m_landing;
    HeroRagdoll m_ragdoll;
    Ref<PoseRig> m_poseRig;
    FlightRecord m_record;
    std::vector<HeroContact*> m_contacts;  // of the object that entered the trigger

    static inline std::vector<DieListener> _playerIsDie;
};
