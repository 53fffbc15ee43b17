#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/FollowCamera.h"
#include "platform/scene/Component.h"

class Node;
class SkyRenderer;

// The run's follow camera: once per physics step it eases toward the followed
// object plus an offset, pulls back and turns while the hero flies fast, plays
// the finish shot on a level's last stage and lets its follow die out after a
// crash or a win.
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

    void CameraEstrangement(bool increase);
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
    static inline CameraController* _instance = nullptr;
};
