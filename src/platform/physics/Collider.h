#pragma once
#include <cstdint>
#include <memory>

#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;
struct btDbvtNode;
class RigidBody;

// Base of the colliders: a shape on its node, solid or a trigger.
// A collider belongs to the rigid body on its own node or, failing that, on the
// nearest parent node with one (settled when either is enabled); without a body
// it is static and follows its node when code moves it. The shape takes the
// node's lossy scale. Disabling the component takes it out of the world at once.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);  // the settings, not the physics state
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    float Friction() const { return m_friction; }
    float Bounciness() const { return m_bounciness; }
    // The body it moves with; nullptr while static or out of the world.
    RigidBody* AttachedRigidBody() const { return m_body; }
    // In the world: enabled, on an active node, with a shape, and not on a
    // body kept out of the simulation.
    bool IsInWorld() const;
    // Where the shape sits in node space.
    virtual glm::vec3 Center() const { return glm::vec3(0.0f); }
    // The world box around its shape where it stands now; false while it has
    // no shape in the world.
    bool WorldBounds(glm::vec3& min, glm::vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

    // For the physics world: the shape where it stands now, and where it stood
    // when the current step began.
    btCollisionObject* Object() const { return m_object.get(); }
    const btTransform& PoseAtStepStart() const { return m_stepStart; }
    // Registration number: later registrations have larger ones; 0 when out.
    uint64_t Id() const { return m_id; }

protected:
    // The shape in node units before scale, or nullptr when there is none.
    virtual std::unique_ptr<btCollisionShape> MakeShape() = 0;
    // Puts the node's lossy scale (each axis positive) on the shape.
    virtual void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) = 0;
    // Whether the kind of shape depends on having a body.
    virtual bool ShapeFollowsBody() const { return false; }
    // A setting of the shape changed: it is made again before the next step.
    void ShapeChanged();

    bool m_isTrigger = false;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;

private:
    friend class PhysicsWorld;
    friend class ColliderPlacement;
    friend class PhysicsSearch;
    friend class RigidBody;

    // Makes the shape if needed; false when there is none.
    bool Build();
    // Follows the node's lossy scale; true when it changed.
    bool FollowScale();
    // The shape's world pose from its node.
    btTransform NodeTransform() const;
    void SetPose(const btTransform& pose);
    const btTransform& Pose() const;
    btCollisionShape* Shape() const { return m_shape.get(); }

    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object;
    RigidBody* m_body = nullptr;   // attached body
    btDbvtNode* m_leaf = nullptr;  // in the world's trigger tree
    int m_leafLayer = 0;           // its layer when it went there
    bool m_sweeps = true;          // on a body, it may meet a trigger this step
    bool m_poseStale = false;      // on a body, its pose lags the body's (set before a query tests it)
    uint64_t m_id = 0;
    int m_index = -1;  // in the world's list
    bool m_placed = false;
    bool m_inBulletWorld = false;  // static solid object
    bool m_shapeDirty = true;
    glm::vec3 m_appliedScale{0.0f};
    uint64_t m_syncedStamp = 0;                         // node transform stamp last followed
    btTransform m_offset = btTransform::getIdentity();  // from the body's frame
    btTransform m_stepStart = btTransform::getIdentity();
};
