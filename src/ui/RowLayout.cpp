/*
 * On every update, measures the active children that carry a UiRect, then places them from left to
 * right around x = 0, leaving each one's y alone.
 */
#include "ui/RowLayout.h"

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

void RowLayout::OnUpdate() {
    Node* row = GetNode();
    float width = 0.0f;
    int shown = 0;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        const Node* c = row->Child(i);
        const UiRect* r = c->GetComponent<UiRect>();
        if (!c->ActiveSelf() || !r) continue;
        width += r->m_sizeDelta.x * c->LocalScale().x;
        ++shown;
    }
    if (shown == 0) return;
    width += m_spacing * static_cast<float>(shown - 1);
    // Three children 100 wide with spacing 16 take 332, so x starts at -166 and the centres fall
    // at -116, 0 and 116.
    float x = -width * 0.5f;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        Node* c = row->Child(i);
        UiRect* r = c->GetComponent<UiRect>();
        if (!c->ActiveSelf() || !r) continue;
        const float w = r->m_sizeDelta.x * c->LocalScale().x;
        r->anchoredPosition({x + w * 0.5f, r->anchoredPosition().y});
        x += w + m_spacing;
    }
}

void RowLayout::RegisterType() { TypeRegistry::Instance().Register<RowLayout>("RowLayout").Field("m_spacing", &RowLayout::m_spacing); }
