#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"

class Node;
class RigidBody;

// The hero's bones, each with its own rigid body: kinematic and out of the
// physics world while the hero flies, thrown about by the physics at a
// crash, and put back in the model's rest pose for a new run.
class HeroRagdoll {
public:
    // Takes the bones below `root` (inactive ones too) and their rest pose.
    void Gather(Node* root);
    // Every bone's body: kinematic and out of the world, or simulated with
    // gravity, and `velocity` as both its velocity and its angular velocity.
    void Set(bool isKinematic, const glm::vec3& velocity);
    void RestPose();

private:
    struct Bone {
        Ref<Node> node;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Ref<RigidBody>> m_bodies;
    std::vector<Bone> m_bones;
};
