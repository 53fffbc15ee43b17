#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class UiRect;

// A widget that takes presses (buttons, toggles, sliders). A press that lands
// on one never reaches the touch surface, interactable or not.
class UiControl : public Component {
public:
    bool m_interactable = true;

    bool interactable() const { return m_interactable; }
    void interactable(bool on) { m_interactable = on; }
    bool IsPressed() const { return m_pressed; }

    // Where presses land: the rect on the same node.
    UiRect* Rect() const;
    // Pointer moments; positions in canvas units.
    virtual void PointerDown(const glm::vec2& at);
    virtual void PointerDrag(const glm::vec2& at) { (void)at; }
    virtual void PointerUp();
    // A click from a script or test, as if pressed and released on it.
    virtual void Click() = 0;
    // Told of every click a control takes, before the control acts (the
    // game's click sound); null for none.
    using ClickListener = void (*)(UiControl& clicked);
    static void SetClickListener(ClickListener listener);
    // The colour factor for the widget's look: dimmer while pressed (the
    // renderer greys it while not interactable).
    float Tint() const;

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterType();

protected:
    void TellClicked();

private:
    bool m_pressed = false;
};
