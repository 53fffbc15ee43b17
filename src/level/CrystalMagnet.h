#pragma once
#include "platform/scene/Component.h"

class Crystal;

// On a crystal that is drawn to the hero once it comes close: from then on
// the crystal moves toward the hero each frame until it is taken.
class CrystalMagnet : public Component {
public:
    float m_minDistancleToPlayer = 6.0f;
    float m_speed = 25.0f;  // world units per second
    bool m_startEffect = false;
    bool m_stopMove = false;
    Ref<Crystal> m_crystal;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    static void RegisterType();
};
