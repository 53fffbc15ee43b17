#pragma once
#include <vector>

#include "platform/scene/Component.h"

class Node;
class RigidBody;

// The crystal shower at the finish box. StartAction(t) sprays a crystal every
// 0.025 s for t seconds around the emitter, pushed out from the hero and
// pulled down while spraying; 0.6 s after the spray the crystals fly one by
// one into the HUD's crystal icon, at 1 s the HUD's count runs up to the
// crystals times the multiplier, and the win window opens 1.55 s after it.
// In a development build the key A starts a four-second shower.
class CrystalFlowEffect : public Component {
public:
    Ref<Node> m_Crystal;  // template of one reward crystal
    float m_Force = 150.0f;
    float m_VelocityDown = 20.0f;
    float m_ToUITime = 0.5f;
    std::vector<Ref<Node>> m_Crystals;
    int m_intLayer = 0;
    float m_angle = 0.0f;  // radians
    float m_delay = 0.0f;
    bool m_addForceDown = false;
    bool m_updateGem = false;
    float m_animTimer = 0.0f;

    void StartAction(float time);
    // Forgets the shower: a new run sees none of it.
    void Reset();

    void StartAnim();
    void StopInvoke();
    void MoveToUI();
    void UpdateUI();

    void OnCreate() override;
    void OnFixedUpdate() override;
    static void RegisterType();

private:
    void Forget();
    std::vector<Ref<RigidBody>> m_bodies;  // of m_Crystals, same order
    long m_keyFrame = -1;
};
