#pragma once
#include "platform/scene/Component.h"

// Each time its object shows, it grows in from m_from past full size and
// settles, after an optional delay (staggered buttons). Run by the effect
// engine on the object's processor.
class PopIn : public Component {
public:
    float m_delay = 0.0f;
    float m_from = 0.6f;
    float m_overshoot = 1.06f;
    float m_growTime = 0.18f;
    float m_settleTime = 0.1f;

    void OnEnable() override;
    static void RegisterType();
};
