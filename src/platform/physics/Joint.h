#pragma once
#include <memory>

#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btTypedConstraint;
class RigidBody;

// Base of the joints: ties the rigid body on its node to `m_connectedBody`
// (or to its place in the world when that is unset) at `m_anchor`, a point in
// node space, about `m_axis`, a direction in node space. The bodies' relative
// pose when the joint is made is its rest pose. While both ends are kinematic
// the joint rests. The two bodies do not collide unless `m_enableCollision`.
class Joint : public Component {
public:
    Joint();
    Joint(const Joint& other);  // the settings, not the physics state
    ~Joint() override;

    // Changes remake the joint from the bodies' poses at the next step.
    RigidBody* ConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    const glm::vec3& Anchor() const { return m_anchor; }
    void SetAnchor(const glm::vec3& anchor);
    const glm::vec3& Axis() const { return m_axis; }
    void SetAxis(const glm::vec3& axis);
    bool EnableCollision() const { return m_enableCollision; }
    // Whether Bullet's joint exists (both bodies have joined the world once;
    // it is kept while either is out of the simulation).
    bool IsBuilt() const { return m_constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

protected:
    // Bullet's joint; each frame sits at the anchor, in its body's space.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                              const btTransform& frameB) = 0;
    // The column of the frame that Bullet's joint turns about (0 x, 2 z).
    virtual int FrameAxis() const = 0;
    void SettingsChanged();

    Ref<RigidBody> m_connectedBody;
    glm::vec3 m_anchor{0.0f};
    glm::vec3 m_axis{1.0f, 0.0f, 0.0f};
    bool m_enableCollision = false;

private:
    friend class PhysicsWorld;
    friend class WorldWarmer;
    static bool Ready(const RigidBody* body);
    void Build();
    // Puts the joint in Bullet's world while both its bodies are simulated, and out otherwise.
    void Join(btDiscreteDynamicsWorld& world);
    void Unbuild(btDiscreteDynamicsWorld& world);
    void RefreshEnabled();
    bool IsBuiltOn(const RigidBody& body) const { return m_constraint && (m_bodyA == &body || m_bodyB == &body); }

    std::unique_ptr<btTypedConstraint> m_constraint;
    RigidBody* m_bodyA = nullptr;
    RigidBody* m_bodyB = nullptr;
    bool m_joined = false;  // in Bullet's world
    int m_index = -1;       // in the world's list
};
