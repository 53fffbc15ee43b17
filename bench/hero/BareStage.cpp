#include "BareStage.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "StageRun.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

BareStage::BareStage(StageRun& like) {
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get());
    m_world->setGravity(btVector3(0, -9.81f, 0));

    // The ground: the stage's terrain mesh, placed as its node is.
    Node* ground = like.GetEngine().GetScene().FindByPath("Levels/Stage1/Ground");
    const MeshData& mesh = *ground->GetComponent<MeshFilter>()->Mesh();
    const glm::mat4 place = ground->WorldMatrix();
    for (const glm::vec3& p : mesh.positions) {
        const glm::vec3 w = glm::vec3(place * glm::vec4(p, 1.0f));
        m_groundVertices.insert(m_groundVertices.end(), {w.x, w.y, w.z});
    }
    m_groundIndices.assign(mesh.indices.begin(), mesh.indices.end());
    m_groundArrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_groundIndices.size() / 3), m_groundIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh.positions.size()), m_groundVertices.data(), 3 * static_cast<int>(sizeof(float)));
    m_shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(m_groundArrays.get(), true));
    AddBody(m_shapes.back().get(), 0, btVector3(0, 0, 0));

    // The hero's body, and its bones as kinematic bodies with the same shapes.
    m_shapes.push_back(std::make_unique<btEmptyShape>());
    m_hero = AddBody(m_shapes.back().get(), 1, btVector3(0, 30, 0));
    m_hero->setGravity(btVector3(0, 0, 0));
    Hero& hero = like.GetHero();
    std::vector<RigidBody*> bones;
    hero.m_ragdollRoot->GetComponentsInChildren<RigidBody>(bones, true);
    for (RigidBody* b : bones) {
        Node* n = b->GetNode();
        if (auto* box = n->GetComponent<BoxCollider>())
            m_shapes.push_back(std::make_unique<btBoxShape>(Bt(box->Size() * 0.5f)));
        else if (auto* capsule = n->GetComponent<CapsuleCollider>())
            m_shapes.push_back(std::make_unique<btCapsuleShape>(capsule->Radius(), capsule->Height() - 2 * capsule->Radius()));
        else if (auto* sphere = n->GetComponent<SphereCollider>())
            m_shapes.push_back(std::make_unique<btSphereShape>(sphere->Radius()));
        else
            continue;
        const btVector3 offset = Bt(n->Position() - hero.HeroPosition());
        btRigidBody* body = AddBody(m_shapes.back().get(), 0, btVector3(0, 30, 0) + offset);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        m_bones.push_back({body, offset});
    }

    // The same debris: the hulls of the same meshes, thrown from the same places.
    for (size_t i = 0; i < like.Debris().size(); ++i) {
        const MeshData& piece = *like.Debris()[i]->GetComponent<MeshFilter>()->Mesh();
        btConvexHullComputer hull;
        hull.compute(&piece.positions[0].x, sizeof(glm::vec3), static_cast<int>(piece.positions.size()),
                     CONVEX_DISTANCE_MARGIN, 0.25f);
        m_hulls.emplace_back(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
    }
    for (size_t i = 0; i < m_hulls.size(); ++i) {
        m_shapes.push_back(std::make_unique<btConvexPointCloudShape>(m_hulls[i].data(), static_cast<int>(m_hulls[i].size()),
                                                                     btVector3(1, 1, 1)));
        m_debris.push_back(AddBody(m_shapes.back().get(), 1, Bt(StageRun::DebrisStart(static_cast<int>(i)))));
    }
}

BareStage::~BareStage() {
    for (auto& body : m_bodies) m_world->removeRigidBody(body.get());
}

btRigidBody* BareStage::AddBody(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    m_bodies.push_back(std::make_unique<btRigidBody>(info));
    m_world->addRigidBody(m_bodies.back().get());
    return m_bodies.back().get();
}

void BareStage::Step() {
    // The hero glides down the stage 10 above the slope and starts again at its end.
    const float t = static_cast<float>(m_steps) * StageRun::StepLength;
    btVector3 at = m_hero->getWorldTransform().getOrigin();
    if (at.z() > 225.0f) {
        btTransform start(btQuaternion::getIdentity(), btVector3(0, 30, 0));
        m_hero->setWorldTransform(start);
        m_hero->setInterpolationWorldTransform(start);
        at = start.getOrigin();
    }
    const float ground = 8.0f - 0.2493f * (at.z() + 20.0f);
    m_hero->setLinearVelocity(btVector3(0, (ground + 10.0f + 3.0f * std::sin(t) - at.y()) * 2.0f, 15.0f));
    m_hero->activate(true);
    for (const Bone& b : m_bones) {
        btTransform pose(btQuaternion::getIdentity(), at + b.offset);
        b.body->setWorldTransform(pose);
    }
    const btVector3 to = at - btVector3(0, 400, 0);
    btCollisionWorld::ClosestRayResultCallback ray(at, to);
    m_world->rayTest(at, to, ray);
    if (m_steps++ % StageRun::RelaunchEvery == 0) {
        for (size_t i = 0; i < m_debris.size(); ++i) {
            const int n = static_cast<int>(i);
            btTransform start(btQuaternion::getIdentity(), Bt(StageRun::DebrisStart(n)));
            m_debris[i]->setWorldTransform(start);
            m_debris[i]->setInterpolationWorldTransform(start);
            m_debris[i]->setLinearVelocity(Bt(StageRun::DebrisVelocity(n)));
            m_debris[i]->setAngularVelocity(Bt(StageRun::DebrisSpin(n)));
            m_debris[i]->activate(true);
        }
    }
    m_world->stepSimulation(StageRun::StepLength, 0, StageRun::StepLength);
}
