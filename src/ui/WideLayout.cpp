/*
 * Rewrites the rect's anchors, size and position on every update from either the wide values or
 * the remembered tall ones, so a turned screen is followed at once. A square screen counts as
 * tall.
 */
#include "ui/WideLayout.h"

#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"
#include "ui/InSafeArea.h"

void WideLayout::OnUpdate() {
    UiRect* r = GetNode()->GetComponent<UiRect>();
    if (!r) return;
    // The tall layout is taken once, before the first write below; read later, it could already
    // hold the wide values or a safe-area offset.
    if (!m_known) {
        m_tallAnchorMin = r->m_anchorMin;
        m_tallAnchorMax = r->m_anchorMax;
        m_tallPosition = r->m_anchoredPosition;
        m_tallSize = r->m_sizeDelta;
        m_known = true;
    }
    const glm::vec2 screen = Screen::Size();
    const bool wide = screen.x > screen.y;
    r->m_anchorMin = wide ? m_anchor : m_tallAnchorMin;
    r->m_anchorMax = wide ? m_anchor : m_tallAnchorMax;
    r->m_sizeDelta = wide && m_size != glm::vec2(0.0f) ? m_size : m_tallSize;
    // In from the side it is anchored to, out of the notch and the bars.
    r->m_anchoredPosition = (wide ? m_position : m_tallPosition) + (m_keepSafe ? InSafeArea::Offset(*r, r->m_anchorMin) : glm::vec2(0.0f));
}

void WideLayout::RegisterType() {
    TypeRegistry::Instance()
        .Register<WideLayout>("WideLayout")
        .Field("m_anchor", &WideLayout::m_anchor)
        .Field("m_position", &WideLayout::m_position)
        .Field("m_size", &WideLayout::m_size)
        .Field("m_keepSafe", &WideLayout::m_keepSafe);
}
