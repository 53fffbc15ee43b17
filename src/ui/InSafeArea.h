#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class UiRect;

// Keeps a widget within the screen's safe area (SafeArea::Insets: the
// notch, the rounded corners, the system's bars). A rect that stretches over
// its parent is inset by the safe area's edges; one anchored to a side or a
// corner moves in from that side. Its rect as written is the layout for a
// screen that has no insets.
class InSafeArea : public Component {
public:
    void OnUpdate() override;
    static void RegisterType();

    // How far, in canvas units, a widget anchored at `anchor` moves in.
    static glm::vec2 Offset(const UiRect& rect, const glm::vec2& anchor);
    // The safe area's edges in canvas units: left, top, right, bottom.
    static glm::vec4 Insets(const UiRect& rect);

private:
    bool m_known = false;
    glm::vec2 m_position{0.0f}, m_size{0.0f};
};
