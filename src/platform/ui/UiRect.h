#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Canvas;

// A widget's rectangle inside its parent's (or its canvas's): anchors as
// fractions of the parent, a size added to the anchored span, a pivot (0..1
// of its own size) placed at the anchored position. Canvas units, origin at
// the bottom left, y up. The node's scale grows it about the pivot.
class UiRect : public Component {
public:
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Centre() const { return (min + max) * 0.5f; }
        bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    };

    glm::vec2 m_anchorMin{0.5f, 0.5f};
    glm::vec2 m_anchorMax{0.5f, 0.5f};
    glm::vec2 m_pivot{0.5f, 0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};

    glm::vec2 anchoredPosition() const { return m_anchoredPosition; }
    void anchoredPosition(const glm::vec2& p) { m_anchoredPosition = p; }
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void sizeDelta(const glm::vec2& s) { m_sizeDelta = s; }

    // The canvas above it, or null.
    Canvas* FindCanvas() const;
    // Its box in canvas units on a screen of this size.
    Box CanvasBox(const glm::vec2& screen) const;
    // Its box in screen pixels, origin at the top left, y down (min is the top left).
    Box ScreenBox(const glm::vec2& screen) const;
    Box ScreenBox() const;  // on the current screen
    // Its centre in the world, at the canvas's plane distance in front of the main camera.
    glm::vec3 WorldPosition() const;

    static void RegisterType();
};
