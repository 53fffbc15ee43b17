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
class btTriangleIndexVertexArray;
class StageRun;

// The bodies of a StageRun in a plain Bullet world: the stage's ground mesh,
// the hero's body and its eight kinematic bones, the same debris thrown the
// same way, one ray down per step. The yardstick for the engine's own cost.
class BareStage {
public:
    explicit BareStage(StageRun& like);
    ~BareStage();
    void Step();

private:
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& at);

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<int> m_groundIndices;
    std::vector<float> m_groundVertices;
    std::unique_ptr<btTriangleIndexVertexArray> m_groundArrays;
    std::vector<std::vector<btVector3>> m_hulls;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    btRigidBody* m_hero = nullptr;
    struct Bone {
        btRigidBody* body;
        btVector3 offset;
    };
    std::vector<Bone> m_bones;
    std::vector<btRigidBody*> m_debris;
    int m_steps = 0;
};
