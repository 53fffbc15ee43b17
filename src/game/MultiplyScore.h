#pragma once
#include "platform/scene/Component.h"

// A multiplier zone: the hero entering it sets the multiplier of the run's
// crystals. The last zone entered wins.
class MultiplyScore : public Component {
public:
    int m_multiiply = 1;

    void OnTriggerEnter(Collider& other) override;
    static void RegisterType();
};
