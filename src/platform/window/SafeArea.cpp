/*
 * Holds the insets the layout reads and works out how much of a window the desktop's panels cover.
 * Set limits the insets to the screen before storing them in the one shared value. Free subtracts
 * that value from a screen size, so it expects the size that Set was given.
 */
#include "platform/window/SafeArea.h"

#include <algorithm>

namespace {

// Shrinks two opposite sides alike so that they leave a pixel of `span` free.
void Fit(float& a, float& b, float span) {
    a = std::max(a, 0.0f);
    b = std::max(b, 0.0f);
    const float room = std::max(span - 1.0f, 0.0f);
    if (a + b > room) {
        // One factor for both sides keeps their proportion: 30 and 90 on a span of 61 have room
        // for 60, so k is 0.5 and they become 15 and 45. The sum is above room, which is at least
        // 0, so the division is never by zero.
        const float k = room / (a + b);
        a *= k;
        b *= k;
    }
}

}  // namespace

void SafeArea::Set(const SafeInsets& insets, const glm::vec2& screen) {
    SafeInsets s = insets;
    Fit(s.left, s.right, screen.x);
    Fit(s.top, s.bottom, screen.y);
    s_insets = s;
}

SafeArea::Rect SafeArea::Free(const glm::vec2& screen) {
    return {{s_insets.left, s_insets.top}, {screen.x - s_insets.right, screen.y - s_insets.bottom}};
}

SafeInsets SafeArea::Covered(const glm::ivec4& window, const glm::ivec4& display, const glm::ivec4& usable,
                             const glm::vec2& pixelScale) {
    const int x0 = window.x, x1 = window.x + window.z, y0 = window.y, y1 = window.y + window.w;
    const auto cover = [](bool onDisplay, int amount, int limit) {
        return onDisplay ? static_cast<float>(std::clamp(amount, 0, limit)) : 0.0f;
    };
    SafeInsets s;
    // With the display and the window both starting at x 0 and the usable part at 64, 64
    // coordinates are covered, 128 pixels at scale 2. A window starting at 100 gives -36, which
    // clamps to 0.
    s.left = cover(x0 >= display.x, usable.x - x0, window.z) * pixelScale.x;
    s.right = cover(x1 <= display.x + display.z, x1 - (usable.x + usable.z), window.z) * pixelScale.x;
    s.top = cover(y0 >= display.y, usable.y - y0, window.w) * pixelScale.y;
    s.bottom = cover(y1 <= display.y + display.w, y1 - (usable.y + usable.w), window.w) * pixelScale.y;
    return s;
}
