#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Canvas;

// A widget's rectangle inside its parent's (or its canvas's): anchors as
// fractions of the parent, a size added to the anchored span, a pivot (0..1
// of its own size) placed at the anchored position. Canvas units, y up.
// The layout drives the node's local position (its pivot, in the parent's
// space: the parent's pivot, or the canvas's centre, is the origin), so node
// transforms of widgets are real places in front of the camera; moving the
// node (an effect, a copy placed at a world position) moves its anchored
// position with it. The node's scale and rotation apply as for any node.
//
// A rect is laid out again only when something it depends on changed since
// its last layout: its own anchors, pivot, size or position, the node moved
// or changed parent, the parent rect's size, or the screen. Its fields may be
// written directly; the next layout sees the change.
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

    // The canvas above it (or on its node), or null.
    Canvas* FindCanvas() const;
    // Its rectangle in its own space (the pivot at the origin), unscaled.
    Box LocalRect(const glm::vec2& screen) const;
    // Takes a move made to the node into the anchored position, then puts the
    // node where the layout says (its parents first); nothing when nothing
    // it depends on changed.
    void SyncLayout(const glm::vec2& screen);
    // Whether something it depends on changed since its last layout.
    bool NeedsLayout(const glm::vec2& screen) const { return Changed(screen); }
    // How many times it was laid out (for tests and benchmarks).
    long LayoutCount() const { return m_layouts; }
    // From its own space to canvas units (origin at the bottom left): the
    // layout, and the scale and rotation of every node up to the canvas.
    glm::mat4 CanvasMatrix(const glm::vec2& screen);
    // Its box in canvas units on a screen of this size, origin at the bottom left
    // (the bounds of its corners when a node on the way is turned).
    Box CanvasBox(const glm::vec2& screen);
    // Its box in screen pixels, origin at the top left, y down (min is the top left).
    Box ScreenBox(const glm::vec2& screen);
    Box ScreenBox();  // on the current screen
    // Its centre in the world, at the canvas's plane distance in front of the main camera.
    glm::vec3 WorldPosition();

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterType();

    // A layout pass over every rect: while it runs only layout moves rects,
    // so a rect found unchanged (and with it every rect above it) stays
    // unchanged until the pass ends, and is asked once, not once a child.
    static void BeginPass() {
        ++_pass;
        _inPass = true;
    }
    static void EndPass() { _inPass = false; }

private:
    // What a layout read, to tell whether the next one has anything to do.
    struct Inputs {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, screen;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Current(const glm::vec2& screen) const;
    bool Changed(const glm::vec2& screen) const;
    // The nearest rect above, or null under a canvas (or nothing).
    UiRect* ParentRectComponent() const;
    Box ParentRect(const glm::vec2& screen) const;
    glm::vec2 LayoutPosition(const glm::vec2& screen) const;
    bool m_laidOut = false;
    long m_layouts = 0;
    glm::vec3 m_lastPosition{0.0f};  // where the layout last put the node
    Inputs m_last{};
    uint64_t m_lastStamp = 0;       // the node's transform stamp after the last layout
    const UiRect* m_lastParent = nullptr;
    uint64_t m_lastParentVersion = 0;
    uint64_t m_version = 0;         // grows when its own rect (size, pivot) changes
    Box m_lastRect{};
    inline static uint64_t _versions = 0;
    mutable uint64_t m_unchangedInPass = 0;
    inline static uint64_t _pass = 0;
    inline static bool _inPass = false;
};
