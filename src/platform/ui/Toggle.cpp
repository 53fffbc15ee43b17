/*
 * Flips an on/off state and keeps the mark node active only while on, after a change, a silent set
 * or enabling.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void Toggle::isOn(bool on) {
    if (on == m_isOn) return;
    m_isOn = on;
    // State and mark change before the call, so the bound operation already finds the new state.
    ShowMark();
    m_onValueChanged.Run(CallArg(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowMark();
}

void Toggle::Click() {
    if (!m_interactable) return;
    TellClicked();
    isOn(!m_isOn);
}

void Toggle::OnEnable() {
    UiControl::OnEnable();
    ShowMark();
}

void Toggle::ShowMark() {
    if (Node* m = m_mark.Get()) m->SetActive(m_isOn);
}

void Toggle::RegisterType() {
    TypeRegistry::Instance()
        .Register<Toggle, UiControl>("Toggle")
        .Field("m_isOn", &Toggle::m_isOn)
        .Field("m_onValueChanged", &Toggle::m_onValueChanged)
        .Field("m_mark", &Toggle::m_mark)
        .Method("Click", &Toggle::Click);
}
