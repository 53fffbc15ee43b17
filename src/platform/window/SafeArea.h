#pragma once
#include <glm/glm.hpp>

// How far in from each edge of the screen the device's own things cover what
// is drawn: a phone's notch, rounded corners and home bar, or a desktop's
// panels over a window. Buttons and counters belong inside what is left.
// In the screen's pixels (Screen), like the widgets' screen boxes.
struct SafeInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool operator==(const SafeInsets&) const = default;
    // In other units: canvas units are pixels / Canvas::ScaleFactor.
    SafeInsets Scaled(float factor) const { return {left * factor, top * factor, right * factor, bottom * factor}; }
};

// The current screen's insets, for the layout. The window measures them
// whenever it sizes the screen (the page's env(safe-area-inset-*) in the
// browser, SDL's usable display bounds on the desktop); without a window
// they are zero, and a test may set its own.
class SafeArea {
public:
    // Pixels, the top left at min, y down.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };

    static const SafeInsets& Insets() { return s_insets; }
    // Negative sides count as none, and opposite sides never meet: on a
    // screen of this size at least one pixel stays free across and down.
    static void Set(const SafeInsets& insets, const glm::vec2& screen);
    static void Clear() { s_insets = SafeInsets{}; }
    // What the insets leave of a screen of this size.
    static Rect Free(const glm::vec2& screen);

    // How far in from its edges a window (x, y, width, height in screen
    // coordinates) reaches outside the display's usable part (panels, a dock),
    // in the window's pixels (pixelScale pixels per coordinate). An edge off
    // the display has nothing of the desktop over it and counts as free.
    static SafeInsets Covered(const glm::ivec4& window, const glm::ivec4& display, const glm::ivec4& usable,
                              const glm::vec2& pixelScale);

private:
    static inline SafeInsets s_insets{};
};
