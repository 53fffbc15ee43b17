#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/MethodCall.h"
#include "platform/ui/UiControl.h"

class Node;

// On or off; a click flips it. A change calls the bound operation with the
// new state, and shows the mark node only while on.
class Toggle : public UiControl {
public:
    bool m_isOn = true;
    MethodCall m_onValueChanged;
    Ref<Node> m_mark;

    bool isOn() const { return m_isOn; }
    void isOn(bool on);                     // tells the bound operation when it changes
    void SetIsOnWithoutNotify(bool on);

    void Click() override;
    void OnEnable() override;
    static void RegisterType();

private:
    void ShowMark();
};
