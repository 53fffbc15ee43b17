#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/MethodCall.h"

// The screen-covering touch area: a press calls the bound operation with
// true, the release with false.
class TouchSurface : public Component {
public:
    MethodCall m_onTouch;

    void Touch(bool pressed);
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();
};
