#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Node;
class TextLabel;

// The main menu's how-to-play hint, played in a loop while it shows: the hand
// presses, a ripple spreads from the finger and the "hold" line lights; the
// hand lets go and the "release" line lights. Every step is an effect on the
// effect engine.
class HowToPlay : public Component {
public:
    Ref<Node> m_hand;
    Ref<Node> m_ripple;  // spreads and fades while held
    Ref<TextLabel> m_hold;
    Ref<TextLabel> m_release;
    Color m_activeColor{1.0f};
    Color m_idleColor{1.0f, 1.0f, 1.0f, 0.45f};
    float m_holdTime = 1.1f;
    float m_releaseTime = 1.1f;
    float m_pressScale = 0.82f;

    void OnEnable() override;
    static void RegisterType();

private:
    void Press(int run);
    void Release(int run);
    void Light(bool holding);
    int m_run = 0;  // steps queued by an earlier showing stop
};
