#include "platform/ui/UiRect.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"

Canvas* UiRect::FindCanvas() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}

UiRect::Box UiRect::CanvasBox(const glm::vec2& screen) const {
    Box parent;
    if (const Canvas* own = GetNode()->GetComponent<Canvas>()) {
        parent.max = own->Size(screen);  // a rect on the canvas's own node spans the canvas
    } else {
        for (const Node* up = GetNode()->Parent(); up; up = up->Parent()) {
            if (const UiRect* r = up->GetComponent<UiRect>()) {
                parent = r->CanvasBox(screen);
                break;
            }
            if (const Canvas* c = up->GetComponent<Canvas>()) {
                parent.max = c->Size(screen);
                break;
            }
        }
    }
    const glm::vec2 span = parent.Size();
    const glm::vec2 lo = parent.min + span * m_anchorMin;
    const glm::vec2 hi = parent.min + span * m_anchorMax;
    const glm::vec2 size = (hi - lo) + m_sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * m_pivot + m_anchoredPosition;
    const glm::vec2 scale(GetNode()->LocalScale());
    Box b;
    b.min = pivotAt - size * m_pivot * scale;
    b.max = b.min + size * scale;
    return b;
}

UiRect::Box UiRect::ScreenBox(const glm::vec2& screen) const {
    const Canvas* c = FindCanvas();
    const float k = c ? c->ScaleFactor(screen) : 1.0f;
    const Box b = CanvasBox(screen);
    Box s;
    s.min = {b.min.x * k, screen.y - b.max.y * k};
    s.max = {b.max.x * k, screen.y - b.min.y * k};
    return s;
}

UiRect::Box UiRect::ScreenBox() const { return ScreenBox(Screen::Size()); }

glm::vec3 UiRect::WorldPosition() const {
    const Camera* cam = Camera::Main();
    const Box b = ScreenBox();
    if (!cam) return glm::vec3(b.Centre(), 0.0f);
    const Canvas* c = FindCanvas();
    return cam->ScreenToWorldPoint(glm::vec3(b.Centre(), c ? c->m_planeDistance : 10.0f));
}

void UiRect::RegisterType() {
    TypeRegistry::Instance()
        .Register<UiRect>("UiRect")
        .Field("m_anchorMin", &UiRect::m_anchorMin)
        .Field("m_anchorMax", &UiRect::m_anchorMax)
        .Field("m_pivot", &UiRect::m_pivot)
        .Field("m_anchoredPosition", &UiRect::m_anchoredPosition)
        .Field("m_sizeDelta", &UiRect::m_sizeDelta);
}
