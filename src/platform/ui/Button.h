#pragma once
#include "platform/scene/MethodCall.h"
#include "platform/ui/UiControl.h"

// Runs its bound operation when clicked while interactable.
class Button : public UiControl {
public:
    MethodCall m_onClick;

    void Click() override;
    static void RegisterType();
};
