/*
 * Rebuilds a StageRun's bodies in a plain Bullet world and drives them without the engine's
 * components. The constructor copies the ground into world space, then takes the shapes of the
 * hero's bones and the debris hulls from the running stage. Each step steers the hero by velocity,
 * sets the bones around it, casts a ray, throws the debris again when due and only then advances
 * the world. Several Bullet shapes point into this object's vectors, so those must stay unchanged
 * while the world lives.
 */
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
    // The ground: the stage's terrain mesh, placed as its node is.
    Node* ground = like.GetEngine().GetScene().FindByPath("Levels/Stage1/Ground");
    const MeshData& mesh = *ground->GetComponent<MeshFilter>()->Mesh();
    const glm::mat4 place = ground->WorldMatrix();
    for (const glm::vec3& p : mesh.positions) {
        const glm::vec3 w = glm::vec3(place * glm::vec4(p, 1.0f));
        m_groundVertices.insert(m_groundVertices.end(), {w.x, w.y, w.z});
    }
    m_groundIndices.assign(mesh.indices.begin(), mesh.indices.end());
    // Bullet keeps these pointers rather than copying the arrays, so both vectors are filled
    // completely first and must not grow afterwards.
    m_groundArrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_groundIndices.size() / 3), m_groundIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh.positions.size()), m_groundVertices.data(), 3 * static_cast<int>(sizeof(float)));
    m_world.AddBody(std::make_unique<btBvhTriangleMeshShape>(m_groundArrays.get(), true), 0, btVector3(0, 0, 0));

    // The hero's body, and its bones as kinematic bodies with the same shapes.
    m_hero = m_world.AddBody(std::make_unique<btEmptyShape>(), 1, btVector3(0, 30, 0));
    // This comes after AddBody because Bullet gives a body the world's gravity when it joins; Step
    // alone decides the hero's height.
    m_hero->setGravity(btVector3(0, 0, 0));
    Hero& hero = like.GetHero();
    std::vector<RigidBody*> bones;
    hero.m_ragdollRoot->GetComponentsInChildren<RigidBody>(bones, true);
    for (RigidBody* b : bones) {
        Node* n = b->GetNode();
        std::unique_ptr<btCollisionShape> shape;
        // Bullet takes half extents for a box and, for a capsule, the distance between the cap
        // centres: a height of 2 with radius 0.5 gives 1. A bone with none of these colliders gets
        // no body.
        if (auto* box = n->GetComponent<BoxCollider>())
            shape = std::make_unique<btBoxShape>(Bt(box->Size() * 0.5f));
        else if (auto* capsule = n->GetComponent<CapsuleCollider>())
            shape = std::make_unique<btCapsuleShape>(capsule->Radius(), capsule->Height() - 2 * capsule->Radius());
        else if (auto* sphere = n->GetComponent<SphereCollider>())
            shape = std::make_unique<btSphereShape>(sphere->Radius());
        else
            continue;
        // The offset is taken once, from the pose at construction, and Step reuses it, so the
        // bones keep their formation.
        const btVector3 offset = Bt(n->Position() - hero.HeroPosition());
        btRigidBody* body = m_world.AddBody(std::move(shape), 0, btVector3(0, 30, 0) + offset);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        m_bones.push_back({body, offset});
    }

    // The same debris: the hulls of the same meshes, thrown from the same places.
    for (size_t i = 0; i < like.Debris().size(); ++i) {
        const MeshData& piece = *like.Debris()[i]->GetComponent<MeshFilter>()->Mesh();
        btConvexHullComputer hull;
        // The hull is shrunk by the collision margin, which the shape adds back around it; the
        // 0.25 limits the shrinking to a quarter of the inner radius, so thin pieces survive.
        hull.compute(&piece.positions[0].x, sizeof(glm::vec3), static_cast<int>(piece.positions.size()),
                     CONVEX_DISTANCE_MARGIN, 0.25f);
        m_hulls.emplace_back(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
    }
    // The point cloud shape refers to the points in m_hulls and does not copy them.
    for (size_t i = 0; i < m_hulls.size(); ++i)
        m_debris.push_back(m_world.AddBody(std::make_unique<btConvexPointCloudShape>(
                                               m_hulls[i].data(), static_cast<int>(m_hulls[i].size()), btVector3(1, 1, 1)),
                                           1, Bt(StageRun::DebrisStart(static_cast<int>(i)))));
}

// Defined here because the header only declares btTriangleIndexVertexArray, and unique_ptr needs
// the full type to delete it.
BareStage::~BareStage() = default;

void BareStage::Step() {
    // The hero glides down the stage 10 above the slope and starts again at its end.
    const float t = static_cast<float>(m_steps) * StageRun::StepLength;
    btVector3 at = m_hero->getWorldTransform().getOrigin();
    if (at.z() > 225.0f) {
        btTransform start(btQuaternion::getIdentity(), btVector3(0, 30, 0));
        m_hero->setWorldTransform(start);
        // The interpolation transform is reset too, so no trace of the jump back remains between
        // the two poses.
        m_hero->setInterpolationWorldTransform(start);
        at = start.getOrigin();
    }
    const float ground = 8.0f - 0.2493f * (at.z() + 20.0f);
    // The upward speed is twice the height error, so the hero closes in on its wavy path instead
    // of jumping to it. At z = 0, y = 30 and t = 0 the ground is 3.014, the goal 13.014 and the
    // speed about -34.
    m_hero->setLinearVelocity(btVector3(0, (ground + 10.0f + 3.0f * std::sin(t) - at.y()) * 2.0f, 15.0f));
    m_hero->activate(true);
    for (const Bone& b : m_bones) {
        // Bullet does not move kinematic bodies itself, so their poses are written before each
        // step, from the hero's position after any reset.
        btTransform pose(btQuaternion::getIdentity(), at + b.offset);
        b.body->setWorldTransform(pose);
    }
    m_world.RayDown(at, 400);
    // The count starts at 0, so the first step already throws the debris. This is also where the
    // clock behind t advances.
    if (m_steps++ % StageRun::RelaunchEvery == 0)
        BareWorld::Relaunch(m_debris, [](int n, btVector3& start, btVector3& velocity, btVector3& spin) {
            start = Bt(StageRun::DebrisStart(n));
            velocity = Bt(StageRun::DebrisVelocity(n));
            spin = Bt(StageRun::DebrisSpin(n));
        });
    m_world.Step(StageRun::StepLength);
}
