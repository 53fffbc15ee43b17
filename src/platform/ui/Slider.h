#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/MethodCall.h"
#include "platform/ui/UiControl.h"

class UiRect;

// A value between a minimum and a maximum, set by pressing or dragging along
// its rect from left to right. The fill rect's right anchor and the handle's
// anchors follow the value; a change calls the bound operation with it.
class Slider : public UiControl {
public:
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    MethodCall m_onValueChanged;
    Ref<UiRect> m_fillRect;
    Ref<UiRect> m_handleRect;

    float value() const { return m_value; }
    void value(float v);
    float normalizedValue() const;

    void PointerDown(const glm::vec2& at) override;
    void PointerDrag(const glm::vec2& at) override;
    void Click() override {}
    void OnEnable() override;
    static void RegisterType();

private:
    void SetFromPointer(const glm::vec2& at);
    void Layout();
};
