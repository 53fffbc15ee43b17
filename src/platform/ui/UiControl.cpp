#include "platform/ui/UiControl.h"

#include "platform/render/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

UiRect* UiControl::Rect() const { return GetNode()->GetComponent<UiRect>(); }

void UiControl::PointerDown(const glm::vec2&) { m_pressed = m_interactable; }

void UiControl::PointerUp() {
    const bool was = m_pressed;
    m_pressed = false;
    if (was && m_interactable && IsActiveAndEnabled()) Click();
}

float UiControl::Tint() const { return m_interactable && m_pressed ? 0.8f : 1.0f; }

void UiControl::OnEnable() { EnabledList<UiControl>::Add(this); }

void UiControl::OnDisable() {
    m_pressed = false;
    EnabledList<UiControl>::Remove(this);
}

void UiControl::RegisterType() {
    TypeRegistry::Instance().Register<UiControl>("UiControl").Field("m_interactable", &UiControl::m_interactable);
}
