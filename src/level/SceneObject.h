#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "game/StageFinish.h"
#include "hero/HeroContact.h"
#include "platform/scene/Component.h"

class Node;

// What the hero meets in a stage: rings, crystals, breakable obstacles and
// each stage's finish object. A hit shows the hit effect, stops colliding,
// hides the model and shatters a breakable object into debris. Setting an
// object up again (each time it is enabled) clears all debris of the run.
//
// The hero's touch: a finish object (m_isFinish) finishes the stage, unless
// the run has ended; any other object that gives rings or crystals is hit
// and counts them to the hero, one by one; one that gives nothing ignores it.
class SceneObject : public Component, public StageFinish, public HeroContact {
public:
    enum class finishState : int { subLvl = 0, lasSubLvl = 1 };

    static inline std::vector<Ref<Node>> m_brokenParts;

    Ref<Node> m_particle;
    Ref<Node> m_mesh;
    bool m_showParticle = true;
    Ref<Node> m_brokenPart;  // template: its direct children are the pieces
    bool m_canbeBroken = false;
    bool m_isFinish = false;
    finishState m_currentState = finishState::subLvl;
    Ref<Node> m_finishPlatform;
    Ref<Node> m_lastBoxPlatform;
    glm::vec3 m_startPos{0.0f};
    int m_rings = 0;  // what the hero counts for touching it
    int m_gems = 0;

    virtual void Check();
    void DisableMesh();
    static void AddBrokenPart(Node* go);
    void OnHeroHit(Hero& hero) override;
    void SetFinishRing(bool subLevelLast) override;
    bool lastSubLevel() const override { return m_currentState == finishState::lasSubLvl; }

    void OnCreate() override;
    void OnEnable() override;
    static void RegisterType();

private:
    void SetUp();
    void BreakObject();
    void EnableCollider(bool enable);
};
