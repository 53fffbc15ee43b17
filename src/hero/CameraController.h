#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/FollowCamera.h"
#include "platform/scene/Component.h"

class Collider;
class MeshRenderer;
class Node;
class SkyRenderer;

// The run's follow camera: once per physics step it eases toward the followed
// object plus an offset, pulls back and turns while the hero flies fast, plays
// the finish shot on a level's last stage and lets its follow die out after a
// crash or a win. It never goes into the scenery: where something stands
// between the hero and where the camera would be, the camera comes in in
// front of it (and eases back out once the way is clear), so the hero stays
// in view and no wall fills the picture. It finds the scenery by a thin tube
// of rays from the hero against the ground, the landing platform and the
// camera's own shapes (layer CameraBlock: arches, the finish gate). Crates
// (layer CameraFade) between the lens and the hero turn see-through instead.
class CameraController : public Component, public FollowCamera {
public:
    CameraController();
    // Copied field by field (TypeRegistry::CopyFields): made anew, the copy becomes the instance.
    CameraController(const CameraController&) = delete;
    ~CameraController() override;

    static CameraController* Instance() { return _instance; }

    glm::vec3 m_camOffset{0.0f, 3.0f, -6.0f};
    glm::vec3 m_camOffsetFinishAnim{4.0f, 6.0f, -10.0f};
    glm::vec3 m_startCamOffset{0.0f};
    bool m_isMove = false;
    float m_lerpPos = 0.5f;
    Ref<Node> m_SpeedTrails;
    float m_minSpeedTrailActive = 20.0f;
    float m_minSpeedEstrangement = 18.0f;
    float m_LeprEstrangementSpeed = 1.0f;
    bool m_animFinish = false;
    float m_lerpAnimSpeed = 1.0f;
    glm::quat m_StartRotation{1, 0, 0, 0};
    Ref<SkyRenderer> m_skyRenderer;
    float m_clearance = 0.6f;     // how far the lens keeps from the scenery (past its near plane)
    float m_minDistance = 2.5f;   // from the hero, however close the scenery comes
    float m_easeOutSpeed = 10.0f; // units a second the camera goes back out once the way is clear
    float m_fadeMargin = 0.8f;    // crates between the lens and the hero, or this near either, turn see-through
    float m_fadeAlpha = 0.25f;
    static constexpr float NotHeld = 1e9f;
    float m_clearDistance = NotHeld;  // how far from the hero the scenery held the camera at the last step

    void CameraEstrangement(bool increase);
    // Brings the camera in front of anything between the hero (`target`) and it.
    void KeepClear(const glm::vec3& target);
    // Turns the crates between the lens and the hero (`target`) see-through,
    // and back once they are no longer there.
    void FadeNear(const glm::vec3& target);
    void GameOver() { m_isMove = false; }
    void Finish() { m_isMove = false; }

    // FollowCamera
    void Reset() override;
    void SetAnimFinish(bool animFinish) override { m_animFinish = animFinish; }
    void SetMove(bool isMove) override { m_isMove = isMove; }
    SkyRenderer* GetSkyRenderer() override { return m_skyRenderer.Get(); }

    void OnCreate() override;
    void OnFixedUpdate() override;
    static void RegisterType();

private:
    std::vector<Collider*> m_near;     // kept, so a step allocates nothing
    std::vector<Ref<MeshRenderer>> m_faded;
    static inline CameraController* _instance = nullptr;
};
