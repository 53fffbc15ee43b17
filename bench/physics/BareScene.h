#pragma once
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

// The same bodies in a plain Bullet world, driven the same way, with no
// engine around them: the yardstick for the engine's own cost.
class BareScene {
public:
    explicit BareScene(bool withDebris);
    ~BareScene();
    void Step();

private:
    btRigidBody* AddBody(btCollisionShape* shape, float mass, float x, float y, float z);

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<btVector3> m_rockPoints;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    btRigidBody* m_hero = nullptr;
    std::vector<btRigidBody*> m_debris;
    int m_steps = 0;
};
