#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

// A line (or lines) of UI text in the label's colour, with an optional drop shadow.
class TextLabel : public UiGraphic {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    std::string m_text;
    float m_fontSize = 32.0f;  // pixels at the canvas's reference size
    Align m_align = Align::Center;
    Color m_shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  // a drop shadow under the text; transparent: none
    glm::vec2 m_shadowOffset{3.0f, -3.0f};         // canvas units, y up

    const std::string& text() const { return m_text; }
    void text(std::string t) { m_text = std::move(t); }

    static void RegisterType();
};
