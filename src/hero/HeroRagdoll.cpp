#include "hero/HeroRagdoll.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

void HeroRagdoll::Gather(Node* root) {
    m_bodies.clear();
    m_bones.clear();
    if (!root) return;
    std::vector<RigidBody*> bodies;
    root->GetComponentsInChildren<RigidBody>(bodies, true);
    for (RigidBody* b : bodies) {
        m_bodies.emplace_back(b);
        Node* n = b->GetNode();
        m_bones.push_back({Ref<Node>(n), n->LocalPosition(), n->LocalRotation()});
    }
}

void HeroRagdoll::Set(bool isKinematic, const glm::vec3& velocity) {
    for (auto& ref : m_bodies) {
        RigidBody* b = ref.Get();
        if (!b) continue;
        b->SetKinematic(isKinematic);
        // Resting with the model, the bones meet nothing: they stay out of the world.
        b->SetSimulated(!isKinematic);
        b->SetUseGravity(!isKinematic);
        b->SetVelocity(velocity);
        b->SetAngularVelocity(velocity);
    }
}

// The ragdoll leaves the bones where it threw them.
void HeroRagdoll::RestPose() {
    for (const Bone& b : m_bones)
        if (Node* n = b.node.Get()) {
            n->SetLocalPosition(b.position);
            n->SetLocalRotation(b.rotation);
        }
}
