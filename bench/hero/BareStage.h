#pragma once
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

#include "support/BareWorld.h"

class btRigidBody;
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
    std::vector<int> m_groundIndices;
    std::vector<float> m_groundVertices;
    std::unique_ptr<btTriangleIndexVertexArray> m_groundArrays;
    std::vector<std::vector<btVector3>> m_hulls;
    btRigidBody* m_hero = nullptr;
    struct Bone {
        btRigidBody* body;
        btVector3 offset;
    };
    std::vector<Bone> m_bones;
    std::vector<btRigidBody*> m_debris;
    int m_steps = 0;
    BareWorld m_world;  // last: its bodies go before the ground data they use
};
