#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ForceMode.h"
#include "platform/scene/Component.h"
#include "platform/scene/PoseHistory.h"

class btRigidBody;
class btCompoundShape;
class btEmptyShape;
class btTransform;
class btVector3;
class Collider;

// A body the physics world moves: dynamic (forces, gravity, contacts) or
// kinematic (moved by code; MovePosition/MoveRotation carry what rests on it).
// Its shape is made of the solid colliders on its node and on child nodes
// without a body of their own; the centre of mass is the node's origin, the
// friction and bounciness are its first collider's, and it touches other
// bodies by its node's layer.
// Before each step a body whose node code has moved is teleported there: a
// dynamic body when its own node was placed (a moving parent leaves it where
// it is in the world), a kinematic body when its node or any parent moved.
// After the step a dynamic body's pose is written to its node.
class RigidBody : public Component {
public:
    RigidBody();
    RigidBody(const RigidBody& other);  // the settings, not the physics state
    ~RigidBody() override;

    float Mass() const { return m_mass; }
    void SetMass(float mass);
    // Linear damping per step: velocity *= 1 - drag * dt.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);  // takes effect at the next step
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Whether the world simulates the body. One kept out meets nothing, no
    // query finds its colliders and its joints rest as they were made; it
    // joins again from its node's pose at the next step. For bodies that
    // would meet nothing for a long while (a ragdoll until it falls).
    bool Simulated() const { return m_simulated; }
    void SetSimulated(bool simulated);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);
    // The body's own pose: its node's after the last step; a move of the node
    // by code shows here only after the next step.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    // Forces and impulses act in the next step; a kinematic body ignores them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, falling off linearly to nothing at `radius`
    // (no fall-off when radius is 0). The direction is taken from a centre
    // lowered by `upwardsModifier`, which lifts what it pushes.
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Moves the body through the next step; a kinematic body carries what
    // rests on it, a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

    // For the physics world.
    btRigidBody* Body() const { return m_body.get(); }
    const std::vector<Collider*>& SolidColliders() const { return m_solids; }
    const std::vector<Collider*>& TriggerColliders() const { return m_triggers; }

private:
    friend class PhysicsWorld;
    friend class Joint;
    friend class ColliderPlacement;
    friend class PhysicsSearch;

    float SafeMass() const;
    btRigidBody& Ensure();
    // Makes the shape of its solid colliders and settles its kind and mass.
    void Rebuild(float dt);
    void ApplyMass();
    void ApplyGravity(const btVector3& gravity);
    void ApplyDamping(float dt);
    // Where a collider sits in the body's frame.
    btTransform OffsetOf(Collider& collider) const;
    // A node between the collider's and the body's moved since the offset was taken.
    bool ColliderMoved(const Collider& collider) const;
    // The offsets and scales of its colliders follow their nodes; true when any changed.
    bool FollowColliders(bool force);
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    void TeleportToNode();
    // Before the world steps: follow code moves, apply queued impulses and moves;
    // true when it was placed or is being moved.
    // `triggerLayers`: a bit for each layer that holds a trigger.
    bool BeginStep(unsigned triggerLayers);
    // After it: write a dynamic body's pose, or a kinematic move, to the node;
    // true when it did.
    bool EndStep();
    // A kinematic body whose node moved with a parent follows it; true when it did.
    bool FollowNode();
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_freezeRotation = false;
    bool m_simulated = true;

    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<btCompoundShape> m_compound;
    std::unique_ptr<btEmptyShape> m_empty;
    std::vector<Collider*> m_solids;
    std::vector<Collider*> m_triggers;
    int m_index = -1;  // in the world's list; -1 when not registered
    bool m_inWorld = false;
    bool m_dirty = true;  // shape or kind to be made again
    bool m_awakeAtStart = false;
    bool m_movedInStep = false;
    glm::vec3 m_pendingVelocityChange{0.0f};
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    glm::vec3 m_movePosition{0.0f};
    glm::quat m_moveRotation{1, 0, 0, 0};
    uint64_t m_syncedStamp = 0;  // node transform stamp when body and node last agreed
    PoseTrack m_poseTrack;       // drawn between steps while simulated
};
