/*
 * Turns a pointer position into a value, and the value into anchors of the fill and handle rects.
 * Pressing and dragging both end in value(), which limits the number, stores it, moves the rects
 * and reports a change.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/Screen.h"
#include "platform/render/RenderCodecs.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

void Slider::value(float v) {
    // The limits are ordered first, since a slider may run from a higher minimum to a lower
    // maximum.
    v = Math::Clamp(v, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    if (m_wholeNumbers) v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    Layout();
    // Runs last, so the operation already finds the new value and layout in place.
    if (changed) m_onValueChanged.Run(CallArg(v));
}

float Slider::normalizedValue() const {
    const float span = m_maxValue - m_minValue;
    // Also works for a reversed range: from 10 to 0, a value of 2.5 gives 0.75.
    return span != 0.0f ? Math::Clamp01((m_value - m_minValue) / span) : 0.0f;
}

void Slider::PointerDown(const glm::vec2& at) {
    UiControl::PointerDown(at);
    if (m_interactable) SetFromPointer(at);
}

void Slider::PointerDrag(const glm::vec2& at) {
    if (IsPressed()) SetFromPointer(at);
}

void Slider::SetFromPointer(const glm::vec2& at) {
    UiRect* r = Rect();
    if (!r) return;
    const UiRect::Box b = r->CanvasBox(Screen::Size());
    const float w = b.Size().x;
    const float t = w > 0.0f ? Math::Clamp01((at.x - b.min.x) / w) : 0.0f;
    // At x = 150, a box starting at 100 and 200 wide gives 0.25, so 2.5 in a range of 0 to 10.
    value(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::OnEnable() {
    UiControl::OnEnable();
    // The value may have been set as a plain field, which moves no anchors.
    Layout();
}

void Slider::Layout() {
    const float t = normalizedValue();
    if (UiRect* f = m_fillRect.Get()) f->m_anchorMax.x = t;
    if (UiRect* h = m_handleRect.Get()) h->m_anchorMin.x = h->m_anchorMax.x = t;
}

void Slider::RegisterType() {
    TypeRegistry::Instance()
        .Register<Slider, UiControl>("Slider")
        .Field("m_minValue", &Slider::m_minValue)
        .Field("m_maxValue", &Slider::m_maxValue)
        .Field("m_value", &Slider::m_value)
        .Field("m_wholeNumbers", &Slider::m_wholeNumbers)
        .Field("m_onValueChanged", &Slider::m_onValueChanged)
        .Field("m_fillRect", &Slider::m_fillRect)
        .Field("m_handleRect", &Slider::m_handleRect);
}
