#pragma once
#include <glm/glm.hpp>

// The size of what is drawn, in pixels: the window's drawable size, or a
// default for runs without a window.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static glm::vec2 Size() { return {static_cast<float>(s_width), static_cast<float>(s_height)}; }
    static void SetSize(int width, int height);

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
};
