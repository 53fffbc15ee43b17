#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

// A line (or lines) of UI text in the label's colour.
class TextLabel : public UiGraphic {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    std::string m_text;
    float m_fontSize = 32.0f;  // pixels at the canvas's reference size
    Align m_align = Align::Center;

    const std::string& text() const { return m_text; }
    void text(std::string t) { m_text = std::move(t); }

    static void RegisterType();
};
