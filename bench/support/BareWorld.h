#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

class btBroadphaseInterface;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

// A plain Bullet world with no engine around it: the yardstick that the
// engine's physics step is measured against.
class BareWorld {
public:
    BareWorld();
    ~BareWorld();

    // A body of `mass` (0: static) with a shape it keeps.
    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at);
    // Puts each body back at its start with its velocity and spin, as the engine's debris are thrown.
    using Throw = std::function<void(int i, btVector3& start, btVector3& velocity, btVector3& spin)>;
    static void Relaunch(const std::vector<btRigidBody*>& bodies, const Throw& how);
    // A ray straight down from `from`, as the hero casts one each step.
    void RayDown(const btVector3& from, float length);
    void Step(float dt);

private:
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};
