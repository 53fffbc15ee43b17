#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class CrystalFlowEffect;
class Node;

// A finish box on the landing platform, standing in its multiplier zone
// (the MultiplyScore on the same node). When the hero has come to rest every
// enabled box is told (EnableAnim); the box whose trigger holds the hero takes
// it on board, rises 2 units with it over m_animTime, and m_animTime - 0.3 s
// after the lift began starts the crystal shower, which ends in the win
// window (at once when the run took no crystals). One box at a time holds the
// hero; the hero's reset puts that box back (Reset).
// At the end of the lift the box's crystal stream plays (EnableCrystalFlow).
class FinishBoxAction : public Component {
public:
    static inline Ref<FinishBoxAction> m_BoxWithPlayer;

    Ref<Node> m_FxCrystalFlow;  // template of the crystal stream
    Ref<CrystalFlowEffect> m_FxCryslaEffect;
    Ref<Node> m_player;
    glm::vec3 m_startPos{0.0f};
    float m_animTime = 1.0f;
    bool m_disableAnim = false;
    float m_boundarZ = 1.4f;
    float m_minVelocity = 0.5f;
    bool m_movePlayer = false;
    bool m_getTriggerPlayer = false;
    Ref<Node> m_CrystalFx;

    // The landing is complete: every enabled box hears it.
    static void EnableAnim();
    // The box that holds the hero goes back to its place and lets it go.
    static void Reset();
    // For a hero at rest beside every box: the nearest enabled box takes it
    // on board (onto its top) and lifts it; null when there is none.
    static FinishBoxAction* TakeNearest(Node& player);

    void GetTrigger();
    void SetPlayerParent(Node* player);
    void MoveBox();
    void EnableCrystalEffect();
    void EnableCrystalFlow();
    // The multiplier of this box's zone.
    int Multiplier() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerStay(Collider& other) override;
    static void RegisterType();

private:
    static inline std::vector<Ref<FinishBoxAction>> m_eventHandler;
};
