/*
 * Turns a press and its release into one click, and keeps enabled controls in the list that input
 * searches.
 */
#include "platform/ui/UiControl.h"

#include "platform/app/Engine.h"
#include "platform/render/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

UiRect* UiControl::Rect() const { return GetNode()->GetComponent<UiRect>(); }

void UiControl::PointerDown(const glm::vec2&) { m_pressed = m_interactable; }

void UiControl::PointerUp() {
    const bool was = m_pressed;
    // Cleared before Click, so the click's code finds the control released. A press that began
    // while not interactable stays false and never clicks.
    m_pressed = false;
    if (was && m_interactable && IsActiveAndEnabled()) Click();
}

namespace {
// Who hears of clicks, as long as the application runs.
struct ClickListening {
    UiControl::ClickListener listener = nullptr;
};
}  // namespace

void UiControl::SetClickListener(ClickListener listener) {
    // The listener lives in an engine service, so without an engine it is dropped.
    if (Engine::Exists()) Engine::Service<ClickListening>().listener = listener;
}

void UiControl::TellClicked() {
    if (!Engine::Exists()) return;
    if (ClickListener l = Engine::Service<ClickListening>().listener) l(*this);
}

float UiControl::Tint() const { return m_interactable && m_pressed ? 0.8f : 1.0f; }

void UiControl::OnEnable() { EnabledList<UiControl>::Add(this); }

void UiControl::OnDisable() {
    // A control disabled in mid-press forgets the press.
    m_pressed = false;
    EnabledList<UiControl>::Remove(this);
}

void UiControl::RegisterType() {
    TypeRegistry::Instance().Register<UiControl>("UiControl").Field("m_interactable", &UiControl::m_interactable);
}
