#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <LinearMath/btVector3.h>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTypedConstraint;
class Node;
class PhysicsWorld;

// The engine's physics scene in a plain Bullet world, the yardstick for the
// engine's own cost: the same shapes (shared), masses, friction, bounciness,
// damping, sleep settings and kinematic flags, the layers as Bullet's own
// collision filters, the joints, and the triggers as objects without contact
// response whose contacts are read from Bullet's manifolds after each step,
// as a program on Bullet alone finds them. Friction and bounciness combine by
// the same rule: Bullet's rule is one for the whole process.
//
// Sync (not timed) makes the bare world the engine's as it stands: bodies and
// colliders that came or went, every pose, velocity and sleep state. Called
// before the engine's step, both worlds then step from the same state and
// meet the same triggers (a ring the hero flies through is still there for
// both). Step (timed) steps it once as the engine's world steps, gathers the
// trigger contacts and casts the hero's ray down.
class BulletMirror {
public:
    explicit BulletMirror(PhysicsWorld& engine);
    ~BulletMirror();
    BulletMirror(const BulletMirror&) = delete;
    BulletMirror& operator=(const BulletMirror&) = delete;

    // `hero`: the node whose ray down is cast each step, as the hero's flight does.
    void Sync(const Node* hero);
    void Step(float dt);
    long TriggerContacts() const { return m_triggerContacts; }
    // Pairs of solids that do not move that Bullet's broadphase holds (none, as in bare Bullet).
    int StaticPairs() const;
    int Bodies() const { return static_cast<int>(m_objects.size()); }

private:
    struct Mirrored {
        const btCollisionObject* engine;  // null for a trigger, which follows `trigger`
        const btCollisionObject* trigger;
        std::unique_ptr<btCollisionObject> object;
    };
    void Clear();
    void AddObject(const btCollisionObject& engine, int layer);
    void AddTrigger(const btCollisionObject& engine, int layer, bool onBody);
    void AddJoint(const btTypedConstraint& joint);

    PhysicsWorld& m_engine;
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<Mirrored> m_objects;
    std::unordered_map<const btCollisionObject*, btRigidBody*> m_bodyOf;
    std::vector<std::unique_ptr<btTypedConstraint>> m_joints;
    std::vector<std::pair<const btTypedConstraint*, btTypedConstraint*>> m_jointOf;
    std::vector<const btCollisionObject*> m_current;  // gathered at each sync
    std::vector<bool> m_triggerOnBody;                // for the triggers in m_current
    btVector3 m_rayFrom{0, 0, 0};
    long m_triggerContacts = 0;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> m_contacts;  // of the last step
};
