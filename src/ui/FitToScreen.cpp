#include "ui/FitToScreen.h"

#include <algorithm>

#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

void FitToScreen::Fit() {
    const UiRect* rect = GetNode()->GetComponent<UiRect>();
    const Canvas* canvas = rect ? rect->FindCanvas() : nullptr;
    if (!canvas) return;
    const glm::vec2 room = canvas->Size(Screen::Size()) - 2.0f * m_margin;
    const glm::vec2 size = rect->m_sizeDelta;
    if (size.x <= 0.0f || size.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) return;
    const float k = std::min({m_maxScale, room.x / size.x, room.y / size.y});
    if (GetNode()->LocalScale() != glm::vec3(k)) GetNode()->SetLocalScale(glm::vec3(k));
}

void FitToScreen::RegisterType() {
    TypeRegistry::Instance()
        .Register<FitToScreen>("FitToScreen")
        .Field("m_margin", &FitToScreen::m_margin)
        .Field("m_maxScale", &FitToScreen::m_maxScale);
}
