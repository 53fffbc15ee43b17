#pragma once
#include <string>

#include <glm/glm.hpp>

class Input;
class UiControl;

// Connects the UI controls to the input: a press on a control goes to it and
// not to the touch surface; the release clicks the control it was pressed on;
// "click <path>" clicks the control on the node at that scene path.
class UiInput {
public:
    // Installs the handlers on the input.
    void Attach(Input& input);
    void Detach(Input& input);

    // Screen pixels from the top left.
    bool Press(const glm::vec2& position);
    void Release();
    void Drag(const glm::vec2& position);
    bool ClickPath(const std::string& path);

    // The topmost active control under a screen point, or null.
    static UiControl* ControlAt(const glm::vec2& position);

private:
    UiControl* m_pressed = nullptr;
};
