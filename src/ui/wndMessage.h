#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/Window.h"

class TextLabel;

// A one-line message box with an OK button.
class wndMessage : public Window {
public:
    Ref<TextLabel> m_text;

    void Show(const std::string& message);
    void onClickOK() { Window::Show(false); }
    void onConfirm() override { onClickOK(); }

    static void RegisterType();
};
