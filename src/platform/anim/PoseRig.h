#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Animator;
class Node;

// Poses a rig of bone nodes below its node by blending key poses: each pose
// sets local rotations (and positions) of some bones and weighs in by an
// Animator parameter (bools as 0 or 1, floats clamped to 0..1) or while the
// Animator plays a named state; later poses over earlier ones.
// A pose with a flap rate swings its weight up and down at that rate (wing
// beats). Weights ease towards their targets. Disable it to let something
// else (a ragdoll) move the bones.
class PoseRig : public Component {
public:
    struct BonePose {
        std::string bone;  // path below the rig's node
        bool hasRotation = false;
        glm::quat rotation{1, 0, 0, 0};
        bool hasPosition = false;
        glm::vec3 position{0.0f};
    };
    struct Pose {
        std::string name;
        std::string param;  // or
        std::string state;
        float flap = 0.0f;  // beats per second; 0 for none
        std::vector<BonePose> bones;
    };

    Ref<Animator> m_animator;  // null: the Animator on the same node
    std::vector<Pose> m_poses;
    float m_blendSpeed = 5.0f;  // weight change per second

    float Weight(size_t pose) const { return pose < m_weights.size() ? m_weights[pose] : 0.0f; }
    // Applies the poses for `dt` more seconds at game time `now`.
    void Apply(float dt, double now);

    void OnCreate() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    struct Bone {
        Ref<Node> node;
        glm::quat rest;
        glm::vec3 restPosition;
    };
    std::vector<Bone> m_bones;
    std::vector<std::vector<int>> m_poseBones;  // per pose, per entry: index into m_bones
    std::vector<float> m_weights;
    std::vector<glm::quat> m_scratch;
    std::vector<glm::vec3> m_scratchPositions;
};
