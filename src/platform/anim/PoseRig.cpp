/*
 * Turns animator parameters and states into bone transforms. OnCreate resolves the bone paths once
 * into indices and records each bone's transform at that moment as its rest; Apply then starts
 * from the rest on each update, blends the weighted poses over it in list order and writes the
 * result to the nodes. m_poses, m_poseBones and m_weights run in parallel, so a pose's place and
 * its bone list must not change after OnCreate.
 */
#include "platform/anim/PoseRig.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

template <>
struct FieldCodec<PoseRig::Pose> {
    // {"name": "fly", "param": "fly" (or "state": "Lift"), "flap": 0,
    //  "bones": {"Body": [75, 0, 0], "Box": {"position": [0, 2, 0], "rotation": [0, 0, 0]}}}
    static void Read(PoseRig::Pose& p, const nlohmann::json& j, FieldReader& r) {
        // Indexing a const json object with [] needs the key to exist, so "bones" is checked here
        // before the loop below reads it.
        detail::Expect(j.is_object() && (j.contains("param") || j.contains("state")) && j.contains("bones") && j["bones"].is_object(),
                       "{\"name\", \"param\" or \"state\", \"flap\", \"bones\": {\"path\": rotation}}", j);
        detail::ExpectKeys(j, {"name", "param", "state", "flap", "bones"}, "a pose");
        if (j.contains("param") && j.contains("state")) FieldReader::Fail("a pose follows a \"param\" or a \"state\", not both");
        if (j.contains("name")) FieldCodec<std::string>::Read(p.name, j["name"], r);
        if (j.contains("param")) FieldCodec<std::string>::Read(p.param, j["param"], r);
        if (j.contains("state")) FieldCodec<std::string>::Read(p.state, j["state"], r);
        if (j.contains("flap")) FieldCodec<float>::Read(p.flap, j["flap"], r);
        // Reading into a pose that already has bones replaces them rather than adding to them.
        p.bones.clear();
        for (const auto& [bone, value] : j["bones"].items()) {
            PoseRig::BonePose b;
            b.bone = bone;
            if (value.is_object()) {
                detail::ExpectKeys(value, {"rotation", "position"}, "a bone's pose");
                if (value.contains("rotation")) {
                    b.hasRotation = true;
                    FieldCodec<glm::quat>::Read(b.rotation, value["rotation"], r);
                }
                if (value.contains("position")) {
                    b.hasPosition = true;
                    FieldCodec<glm::vec3>::Read(b.position, value["position"], r);
                }
            } else {
                // The short form is a rotation alone, which leaves the bone's position to the rest
                // or to other poses.
                b.hasRotation = true;
                FieldCodec<glm::quat>::Read(b.rotation, value, r);
            }
            p.bones.push_back(b);
        }
    }
    static void Remap(PoseRig::Pose&, const RemapTable&) {}
};

void PoseRig::OnCreate() {
    if (!m_animator) m_animator = GetNode()->GetComponent<Animator>();
    m_bones.clear();
    m_poseBones.clear();
    for (const Pose& pose : m_poses) {
        std::vector<int> indices;
        for (const BonePose& bp : pose.bones) {
            Node* n = GetNode()->Find(bp.bone);
            if (!n) {
                DebugLog::Write("pose rig " + GetNode()->Path() + ": no bone \"" + bp.bone + "\"");
                // The -1 holds the entry's place, so the indices stay in step with pose.bones;
                // Apply skips it.
                indices.push_back(-1);
                continue;
            }
            // A bone used by several poses is stored once, so their blends build up in one scratch
            // slot and its rest is taken once.
            int found = -1;
            for (size_t i = 0; i < m_bones.size(); ++i)
                if (m_bones[i].node.Get() == n) found = static_cast<int>(i);
            if (found < 0) {
                m_bones.push_back({Ref<Node>(n), n->LocalRotation(), n->LocalPosition()});
                found = static_cast<int>(m_bones.size() - 1);
            }
            indices.push_back(found);
        }
        m_poseBones.push_back(std::move(indices));
    }
    // Weights start at 0, so with a positive blend speed even a pose whose target is 1 from the
    // start eases in from the rest.
    m_weights.assign(m_poses.size(), 0.0f);
    m_scratch.resize(m_bones.size());
    m_scratchPositions.resize(m_bones.size());
}

void PoseRig::OnUpdate() {
    const Clock& clock = Engine::Get().GetClock();
    Apply(clock.DeltaTime(), clock.TimePrecise());
}

void PoseRig::Apply(float dt, double now) {
    const Animator* anim = m_animator.Get();
    for (size_t i = 0; i < m_bones.size(); ++i) {
        m_scratch[i] = m_bones[i].rest;
        m_scratchPositions[i] = m_bones[i].restPosition;
    }
    for (size_t p = 0; p < m_poses.size() && p < m_poseBones.size(); ++p) {
        const Pose& pose = m_poses[p];
        float target = 0.0f;
        // Without an Animator the targets stay 0 and the rig eases back to its rest.
        if (anim) target = pose.state.empty() ? Math::Clamp01(anim->GetFloat(pose.param)) : (anim->State() == pose.state ? 1.0f : 0.0f);
        const float step = m_blendSpeed * dt;
        float& w = m_weights[p];
        // The min and max stop the weight at its target: at speed 5 and dt 0.02 the step is 0.1,
        // so 0.95 on its way to 1 becomes 1, not 1.05. A speed of 0 or less jumps straight to the
        // target.
        w = m_blendSpeed <= 0.0f ? target : (w < target ? std::min(w + step, target) : std::max(w - step, target));
        float applied = w;
        // The factor swings between 0 and 1: with flap 2 it is 1 at now = 0.125 and 0 at now =
        // 0.375. Only the applied copy swings; m_weights keeps the eased value, which the next
        // step starts from.
        if (pose.flap > 0.0f)
            applied *= 0.5f + 0.5f * static_cast<float>(std::sin(2.0 * static_cast<double>(Math::Pi) * pose.flap * now));
        if (applied <= 0.0f) continue;
        for (size_t b = 0; b < pose.bones.size(); ++b) {
            const int bone = m_poseBones[p][b];
            if (bone < 0) continue;
            const auto i = static_cast<size_t>(bone);
            const BonePose& bp = pose.bones[b];
            // Each blend starts from what earlier poses left: from a rest height of 0, a pose at 2
            // and then one at 4, both applied at 0.5, give 1 and then 2.5. At full weight a later
            // pose replaces the earlier ones.
            if (bp.hasRotation) m_scratch[i] = Math::Lerp(m_scratch[i], bp.rotation, applied);
            if (bp.hasPosition) m_scratchPositions[i] = Math::Lerp(m_scratchPositions[i], bp.position, applied);
        }
    }
    // Every bone found is written, so one that no pose moves now returns to its rest.
    for (size_t i = 0; i < m_bones.size(); ++i)
        if (Node* n = m_bones[i].node.Get()) {
            n->SetLocalRotation(m_scratch[i]);
            n->SetLocalPosition(m_scratchPositions[i]);
        }
}

void PoseRig::RegisterType() {
    TypeRegistry::Instance()
        .Register<PoseRig>("PoseRig")
        .Field("m_animator", &PoseRig::m_animator)
        .Field("m_poses", &PoseRig::m_poses)
        .Field("m_blendSpeed", &PoseRig::m_blendSpeed);
}
