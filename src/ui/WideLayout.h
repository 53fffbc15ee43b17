#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// Moves a widget elsewhere on a wide screen (a phone held sideways, a
// desktop window): its rect's own anchor and position hold on a tall screen,
// these on a wide one, so the how-to-play hint does not cover the hero.
// A widget at the screen's edge can keep out of its unsafe parts either way.
class WideLayout : public Component {
public:
    glm::vec2 m_anchor{0.5f, 0.5f};
    glm::vec2 m_position{0.0f};
    glm::vec2 m_size{0.0f};  // its rect's size on a wide screen; 0: the same as on a tall one
    bool m_keepSafe = false; // a widget at the screen's edge: in from it by the safe area, as InSafeArea does

    void OnUpdate() override;
    static void RegisterType();

private:
    bool m_known = false;
    glm::vec2 m_tallAnchorMin{0.0f}, m_tallAnchorMax{0.0f}, m_tallPosition{0.0f}, m_tallSize{0.0f};
};
