#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

class Node;
class TouchSurface;

// Pointer input: mouse button, touch fingers, keys and scripted presses.
// UI controls take a press first; one that no control takes reaches the
// touch surfaces, which see one press while at least one source is held.
class Input {
public:
    // Where a press comes from; each is held or not.
    struct Source {
        enum Kind { Mouse, Finger, Key, Script };
        Kind kind = Script;
        long id = 0;
        bool operator==(const Source&) const = default;
    };

    // Screen position in pixels from the top left; a scripted press has none.
    void Press(Source source, glm::vec2 position = glm::vec2(-1.0f));
    void Release(Source source);
    void ReleaseAll();  // the application goes to the background
    bool IsHeld() const { return !m_held.empty(); }

    // A click on a UI control by its path (scripts and tests).
    bool ClickWidget(const std::string& path);

    // The UI layer: answers whether a press at a position hit a control (and
    // then handles it), and clicks controls by path.
    using HitTest = std::function<bool(glm::vec2 position, bool pressed)>;
    using PathClick = std::function<bool(const std::string& path)>;
    void SetUiHandlers(HitTest hitTest, PathClick pathClick);

    // A full-screen view over the game (a video): while it is set, only the
    // controls under it take presses and clicks, and the touch surfaces get
    // nothing (a press they hold is released). Null: the game has its input.
    void SetModal(Node* root);
    Node* Modal() const { return m_modal.Get(); }
    // Whether a control's node may take input now.
    bool Reaches(const Node* node) const;

    void AddSurface(TouchSurface* s);
    void RemoveSurface(TouchSurface* s);

    // The back key (Escape, a phone's back button, a script's "back"): the
    // handler backs out of what is open and answers whether it took the key;
    // when nothing takes it, the fallback runs (the engine quits). Nothing
    // runs while a modal view is up.
    using BackHandler = std::function<bool()>;
    void SetBackHandler(BackHandler handler) { m_back = std::move(handler); }
    void SetBackFallback(std::function<void()> fallback) { m_backFallback = std::move(fallback); }
    void Back();

    // Keys that went down this frame, by SDL key name ("A", "Space", ...).
    void KeyDown(const std::string& name);
    bool GetKeyDown(const std::string& name) const;
    void EndFrame() { m_keysDown.clear(); }

private:
    void NotifySurfaces(bool pressed);
    std::vector<Source> m_held;
    std::vector<Source> m_uiHeld;  // presses that a control took
    std::vector<TouchSurface*> m_surfaces;
    std::vector<std::string> m_keysDown;
    HitTest m_hitTest;
    PathClick m_pathClick;
    Ref<Node> m_modal;
    BackHandler m_back;
    std::function<void()> m_backFallback;
};
