#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "game/CarriedState.h"
#include "platform/scene/Component.h"
#include "platform/scene/KeptState.h"

class Node;
class RigidBody;

// Moves a platform's body along way points, one straight segment at a time
// at constant speed, in one of five loop modes. The body moves through the
// physics engine, so what rests on it rides along. A stage out of play keeps
// where it was on its way, so it goes on from there as after a disable; and
// as its phase goes on through a restart, a replay carries it (checked, since
// a replay comes from outside).
class PlatformMoveBetweenPoints : public Component, public KeptState, public CarriedState {
public:
    enum class Loop : int { None = 0, PingPong = 1, Circle = 2, Repeat = 3, PingPongByStep = 4 };

    Ref<RigidBody> m_movedRigidbogy;
    std::vector<Ref<Node>> m_movePoints;
    Loop LoopMode = Loop::None;
    bool m_isWorking = true;
    int m_startPoint = 0;
    float m_offset = 0.0f;
    std::vector<glm::vec3> m_movePositions;
    glm::vec3 m_targetPos{0.0f};
    glm::vec3 m_currentPoint{0.0f};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int m_targetPoint = 1;
    bool m_moveForward = true;
    float m_moveTime = 5.0f;
    bool m_useRandom = false;
    float m_minTime = 3.0f;
    float m_maxTime = 6.0f;
    float m_currentMoveTime = 5.0f;

    std::string SaveCarried() const override;
    bool RestoreCarried(const std::string& words) override;

    void OnStart() override;
    void OnFixedUpdate() override;
    void KeepState(nlohmann::json& out) const override;
    void RestoreState(const nlohmann::json& in) override;
    static void RegisterType();

private:
    void SetTime();
    void NextPoint();
    void PreviousPoint();
    void ToFirstPoint();
    void FromFirstPoint();
    void PingPongStep(bool byStep, float step);
    // Circle and Repeat: on along the points, and from the last one as given.
    void LoopStep(float step, void (PlatformMoveBetweenPoints::*atLastPoint)());
    int Count() const { return static_cast<int>(m_movePositions.size()); }
    bool m_setUp = false;  // the first activation's set-up ran, here or before a rebuild
};
