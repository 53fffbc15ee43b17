/*
 * Shifts or shrinks a rect by the safe-area insets on each update, from a layout stored on the
 * first one. The two static helpers also serve other widgets.
 */
#include "ui/InSafeArea.h"

#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/window/SafeArea.h"

glm::vec4 InSafeArea::Insets(const UiRect& rect) {
    const Canvas* canvas = rect.FindCanvas();
    const float k = canvas ? canvas->ScaleFactor(Screen::Size()) : 1.0f;
    const SafeInsets& s = SafeArea::Insets();
    // Divides screen pixels by the canvas scale: a 90 pixel notch at scale 3 is 30 canvas units. A
    // scale of zero or less counts as 1.
    return glm::vec4(s.left, s.top, s.right, s.bottom) / (k > 0.0f ? k : 1.0f);
}

glm::vec2 InSafeArea::Offset(const UiRect& rect, const glm::vec2& anchor) {
    const glm::vec4 in = Insets(rect);
    // Anchor (0, 1), the top left corner, gives (left, -top); at 0.5 the shift is half the
    // difference of the two insets.
    return {(1.0f - anchor.x) * in.x - anchor.x * in.z, (1.0f - anchor.y) * in.w - anchor.y * in.y};
}

void InSafeArea::OnUpdate() {
    UiRect* r = GetNode()->GetComponent<UiRect>();
    if (!r) return;
    // Stored once, because the rect is overwritten below; reading it back would add the insets
    // again each frame. Later outside changes to these two values are overwritten.
    if (!m_known) {
        m_position = r->m_anchoredPosition;
        m_size = r->m_sizeDelta;
        m_known = true;
    }
    const glm::vec4 in = Insets(*r);
    const glm::vec2 stretch = r->m_anchorMax - r->m_anchorMin;
    glm::vec2 size = m_size, position = m_position;
    const glm::vec2 offset = Offset(*r, r->m_anchorMin);
    // A stretched edge pair: the left (bottom) edge in by the left (bottom)
    // inset, the right (top) one by its own, about the pivot.
    if (stretch.x > 0.0f) {
        // Insets of 40 left and 20 right with pivot 0.5 take 60 off the width and move the rect by
        // 40 - 30 = 10.
        size.x -= in.x + in.z;
        position.x += in.x - (in.x + in.z) * r->m_pivot.x;
    } else {
        position.x += offset.x;
    }
    if (stretch.y > 0.0f) {
        size.y -= in.y + in.w;
        position.y += in.w - (in.y + in.w) * r->m_pivot.y;
    } else {
        position.y += offset.y;
    }
    r->m_sizeDelta = size;
    r->m_anchoredPosition = position;
}

void InSafeArea::RegisterType() { TypeRegistry::Instance().Register<InSafeArea>("InSafeArea"); }
