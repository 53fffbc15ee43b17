/*
 * Passes a click on through TellClicked, then runs the bound operation, but only while the button
 * is interactable.
 */
#include "platform/ui/Button.h"

#include "platform/scene/TypeBuilder.h"

void Button::Click() {
    if (!m_interactable) return;
    TellClicked();
    m_onClick.Run();
}

void Button::RegisterType() {
    TypeRegistry::Instance().Register<Button, UiControl>("Button").Field("m_onClick", &Button::m_onClick).Method("Click", &Button::Click);
}
