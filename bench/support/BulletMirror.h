#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btSphereShape;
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
// both). A trigger that is a body's only shape (the hero's) is that body's
// shape in the bare world, so its contacts come where the body ends the step,
// as a program on Bullet alone gives a body its trigger. Step (timed) steps it
// once as the engine's world steps, gathers the trigger contacts and makes
// the queries the scene's components make in a step (the hero's ray down, the
// camera's rays): the same rays and balls, by layer, triggers left out.
class BulletMirror {
public:
    // A ray from `from` to `to`, or a ball of `radius` (> 0) at `from`, that
    // meets the solids of the layers in `layers`.
    struct Query {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        float radius = 0.0f;
        int layers = 0;
    };

    explicit BulletMirror(PhysicsWorld& engine);
    ~BulletMirror();
    BulletMirror(const BulletMirror&) = delete;
    BulletMirror& operator=(const BulletMirror&) = delete;

    // `queries`: what the step's components ask of the world, made in Step.
    void Sync(const std::vector<Query>& queries);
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
        const btCollisionShape* engineShape;  // the engine object's shape when mirrored
        // A body whose only shape is a trigger: the trigger and the shape it carries.
        const btCollisionObject* carried = nullptr;
        const btCollisionShape* carriedShape = nullptr;
        std::unique_ptr<btCollisionShape> carrier;
        bool leaving = false;  // a trigger out of the engine's world, kept one more step
    };
    void Clear();
    void AddObject(const btCollisionObject& engine, int layer);
    void AddTrigger(const btCollisionObject& engine, int layer, bool onBody);
    void AddJoint(const btTypedConstraint& joint);
    bool Carries(const btCollisionObject& trigger);
    void MakeQueries();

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
    std::vector<const btCollisionObject*> m_existing;  // every collider's object, in the world or not
    std::vector<Query> m_queries;
    std::unique_ptr<btSphereShape> m_ball;
    std::unique_ptr<btCollisionObject> m_ballObject;
    long m_triggerContacts = 0;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> m_contacts;  // of the last step
};
