#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/PlayerHero.h"
#include "hero/FinishMovement.h"
#include "hero/FlightRecord.h"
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

// The player character: its state flags, touch input, the jump, one step of
// flight (or of finishing) per physics step, and what its trigger volume
// touches. At a crash the character becomes a ragdoll.
class Hero : public Component, public PlayerHero {
public:
    FinishMovement finishMovement;
    Ref<Animator> m_animatorHero;
    Ref<Animator> m_animatorParachute;
    Ref<Node> m_parachute;
    Ref<Node> m_ragdollRoot;
    Ref<Node> m_trailFx;
    Ref<RigidBody> m_rb;
    Ref<BoxCollider> m_Trigger;
    bool m_EnableTrail = false;
    Ref<HandsTrail> m_handsTrail;
    Ref<DustEffect> m_dustEffect;
    Ref<HeroMoveForward> m_HeroMoveForward;
    glm::vec3 m_startForce{0.0f, 6.0f, 16.0f};
    glm::vec3 moveUp{0.0f, 18.0f, 0.0f};
    float m_speedUp = 3.0f;
    float m_minVelocityToDive = 8.0f;
    float m_maxHieghtToGround = 18.0f;
    float m_currentDotAngle = 1.0f;
    float m_curVelositySpeed = 0.0f;
    glm::vec3 dir{0.0f};
    glm::vec3 prevPos{0.0f};
    glm::vec3 m_finishPos{0.0f};
    bool m_started = false;
    bool m_pressed = false;
    bool m_isFinished = false;
    bool m_onFinishedPlatform = false;
    bool m_isGameOver = false;
    bool m_dive = false;
    float m_animFlyFactor = 0.0f;
    float m_animWingFactor = 0.0f;
    float m_animDiveFactor = 0.0f;
    float m_startAnimTime = 0.35f;
    float m_startAnimTimer = 0.0f;
    bool m_setImpulse = false;
    bool m_canDieOnFinish = false;
    float m_breakSpeed = 2.0f;
    float m_minHeightToFinishPlatform = 20.0f;
    float m_minVelocityYToFinishPlatform = -12.0f;
    float m_calmForwardForce = 4.0f;
    float m_calmDownMultiply = 0.3f;
    float m_DownMultiplyTap = 1.5f;
    float m_landingForce = 0.0f;
    bool m_platformdetect = false;
    Ref<Node> m_platform;
    Ref<Node> m_BoxMoveTo;
    bool m_canDive = false;
    bool m_canUpMove = false;
    Ref<Node> m_parent;
    int m_layer = 0;
    bool m_detectBoxDown = false;
    // No run goes on for ever: a hero this far outside the box of the stage's
    // ground and platforms (or below its lowest ground) crashes, and so does
    // one still under the parachute this long after it opened.
    float m_stageMargin = 6.0f;
    float m_maxLandingTime = 25.0f;
    float m_landingTime = 0.0f;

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
    void Finish(bool lastSubLevel);
    void SubLevelFinishMove();
    void EnableParachute();
    void ParachuteAnim();
    void ParachuteInputMove();
    void DetectFinishPlatform();
    void ActionDetectPlatform(Node* platform);
    void OnFinishPlatform(Node* platform);
    void ParachuteMove();
    void DieWithParachuteMove();

    // How the hero stands: waiting, windup, flying, finishing or ended.
    const char* StateName() const;
    const FlightRecord& Record() const { return m_record; }

    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    static void RegisterType();

private:
    struct Bone {
        Ref<Node> node;
        glm::vec3 position;
        glm::quat rotation;
    };
    struct DieListener {
        Ref<Component> listener;
        DieHandler handler;
    };

    void AddRing(int score);
    void AddGem(int score);
    void Pitch(float radians);
    void PushBy(const glm::vec3& force);
    void Impulse(const glm::vec3& impulse);
    void SendAnimFactors();
    void RestPose();
    void EnablePose(bool enable);
    float DeltaTime() const;
    bool Landing() const;
    bool OutOfStage() const;

    std::vector<Ref<RigidBody>> m_ragdollBodies;
    std::vector<HeroContact*> m_contacts;  // of the object that entered the trigger
    std::vector<Bone> m_bones;
    Ref<PoseRig> m_poseRig;
    FlightRecord m_record;
    bool m_landing = false;  // finishing by the parachute steps, not gliding out of a stage

    static inline std::vector<DieListener> _playerIsDie;
};
