/*
 * Keeps each side at least one pixel: 0 by 720 becomes 1 by 720.
 */
#include "platform/render/Screen.h"

void Screen::SetSize(int width, int height) {
    s_width = width > 0 ? width : 1;
    s_height = height > 0 ? height : 1;
}
