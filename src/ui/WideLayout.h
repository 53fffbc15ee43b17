#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// Moves a widget elsewhere on a wide screen (a phone held sideways, a
// desktop window): its rect's own anchor and position hold on a tall screen,
// these on a wide one, so the how-to-play hint does not cover the hero.
class WideLayout : public Component {
public:
    glm::vec2 m_anchor{0.5f, 0.5f};
    glm::vec2 m_position{0.0f};

    void OnUpdate() override;
    static void RegisterType();

private:
    bool m_known = false;
    glm::vec2 m_tallAnchorMin{0.0f}, m_tallAnchorMax{0.0f}, m_tallPosition{0.0f};
};
