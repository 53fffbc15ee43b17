/*
 * Scales and places a panel from the current screen size, insets and rect size. Enabling and every
 * update run the same calculation, so a resized screen is followed on the next update.
 */
#include "ui/FitToScreen.h"

#include <algorithm>

#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "ui/InSafeArea.h"

void FitToScreen::Fit() {
    UiRect* rect = GetNode()->GetComponent<UiRect>();
    const Canvas* canvas = rect ? rect->FindCanvas() : nullptr;
    if (!canvas) return;
    // Within the safe area, and in its middle.
    const glm::vec4 in = InSafeArea::Insets(*rect);
    const glm::vec2 room =
        canvas->Size(Screen::Size()) - glm::vec2(in.x + in.z, in.y + in.w + m_overhang) - 2.0f * m_margin;
    const glm::vec2 size = rect->m_sizeDelta;
    if (size.x <= 0.0f || size.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) return;
    // The tighter axis decides: a 1000 by 1500 panel in a room of 900 by 1200 gets min(1, 0.9,
    // 0.8) = 0.8.
    const float k = std::min({m_maxScale, room.x / size.x, room.y / size.y});
    if (GetNode()->LocalScale() != glm::vec3(k)) GetNode()->SetLocalScale(glm::vec3(k));
    // Half the difference of opposite insets: top 100, bottom 40 and no overhang give y = -30,
    // down from the middle.
    rect->m_anchoredPosition = glm::vec2((in.x - in.z) * 0.5f, (in.w - in.y - m_overhang) * 0.5f);
}

void FitToScreen::RegisterType() {
    TypeRegistry::Instance()
        .Register<FitToScreen>("FitToScreen")
        .Field("m_margin", &FitToScreen::m_margin)
        .Field("m_maxScale", &FitToScreen::m_maxScale)
        .Field("m_overhang", &FitToScreen::m_overhang);
}
