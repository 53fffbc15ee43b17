#pragma once
#include <vector>

#include "platform/scene/Component.h"

class Node;
class TrailRenderer;

// Trails from the hero's hands while it flies fast: they grow while shown
// and shrink, then come off the hands, while hidden.
class HandsTrail : public Component {
public:
    std::vector<Ref<Node>> m_hands;  // one anchor per hand, active while trails show
    float m_minSpeedAtcivate = 12.0f;
    std::vector<Ref<TrailRenderer>> m_trailRenders;  // one per hand, same order
    float m_TrailTime = 0.0f;
    bool m_enableTrail = false;

    void EnadleTrail(bool enable);
    void Enable(bool enable);
    void Reset();
    void Activate(float speed, bool alwaysEnable);
    void ShowTrail(bool show);

    void OnCreate() override;
    static void RegisterType();
};
