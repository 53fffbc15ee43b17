#include "platform/render/Screen.h"

#include <algorithm>

void Screen::SetSize(int width, int height) {
    s_width = width > 0 ? width : 1;
    s_height = height > 0 ? height : 1;
}

Screen::Insets Screen::SafeInsets() {
    auto keep = [](float v, int side) { return std::clamp(v, 0.0f, static_cast<float>(side) * 0.45f); };
    return {keep(s_safe.left, s_width), keep(s_safe.top, s_height), keep(s_safe.right, s_width), keep(s_safe.bottom, s_height)};
}
