#pragma once
#include <functional>

#include <glm/glm.hpp>

union SDL_Event;
class Engine;
class UiInput;

// Turns the window's events into the game's: the left mouse button, each
// touch finger and the Space key press and release through the input (a
// touch's synthetic mouse events are not counted again), key names, the
// app going to the background or losing focus (pause) and coming back
// (resume), closing the window (quit), Escape or a phone's back button (the
// input's back key: backs out of what is open, else quits), F11 (fullscreen).
class WindowEvents {
public:
    struct Hooks {
        std::function<glm::vec2()> pixelScale;   // drawable pixels per window coordinate
        std::function<glm::vec2()> drawableSize;
        std::function<void()> toggleFullscreen;
    };

    WindowEvents(Engine& engine, UiInput& ui, Hooks hooks);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Handles every waiting event.
    void Poll();
    void Handle(const SDL_Event& e);

private:
    static int Watch(void* self, SDL_Event* e);
    Engine& m_engine;
    UiInput& m_ui;
    Hooks m_hooks;
    bool m_hadFocus = false;
    bool m_mouseHeld = false;
};
