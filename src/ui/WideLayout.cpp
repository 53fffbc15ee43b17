#include "ui/WideLayout.h"

#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

void WideLayout::OnUpdate() {
    UiRect* r = GetNode()->GetComponent<UiRect>();
    if (!r) return;
    if (!m_known) {
        m_tallAnchorMin = r->m_anchorMin;
        m_tallAnchorMax = r->m_anchorMax;
        m_tallPosition = r->m_anchoredPosition;
        m_known = true;
    }
    const glm::vec2 screen = Screen::Size();
    const bool wide = screen.x > screen.y;
    r->m_anchorMin = wide ? m_anchor : m_tallAnchorMin;
    r->m_anchorMax = wide ? m_anchor : m_tallAnchorMax;
    r->m_anchoredPosition = wide ? m_position : m_tallPosition;
}

void WideLayout::RegisterType() {
    TypeRegistry::Instance()
        .Register<WideLayout>("WideLayout")
        .Field("m_anchor", &WideLayout::m_anchor)
        .Field("m_position", &WideLayout::m_position);
}
