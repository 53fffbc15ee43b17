#pragma once
#include "game/StageFinish.h"
#include "platform/scene/Component.h"

class Node;

// What the hero meets in a stage: rings, crystals, obstacles and each
// stage's finish object. A finish object knows whether it ends the level.
class SceneObject : public Component, public StageFinish {
public:
    enum class finishState : int { subLvl = 0, lasSubLvl = 1 };

    bool m_isFinish = false;
    finishState m_currentState = finishState::subLvl;
    Ref<Node> m_finishPlatform;
    Ref<Node> m_lastBoxPlatform;

    void SetFinishRing(bool subLevelLast) override;
    bool lastSubLevel() const override { return m_currentState == finishState::lasSubLvl; }

    static void RegisterType();
};
