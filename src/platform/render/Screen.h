#pragma once
#include <glm/glm.hpp>

// The size of what is drawn, in pixels: the window's drawable size, or a
// default for runs without a window; and the safe area's insets, the edges
// of it that a notch, rounded corners or the system's bars may cover, which
// the platform reports (the page's env(safe-area-inset-*), --safe-area on
// the desktop) and the UI keeps its buttons and texts out of.
struct ScreenInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // pixels
};

class Screen {
public:
    using Insets = ScreenInsets;
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static glm::vec2 Size() { return {static_cast<float>(s_width), static_cast<float>(s_height)}; }
    static void SetSize(int width, int height);
    // As set, each kept to 0 .. under half the screen as it is now.
    static Insets SafeInsets();
    static void SetSafeInsets(const Insets& insets) { s_safe = insets; }

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
    static inline Insets s_safe;
};
