#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/window/GlWindow.h"
#include "platform/window/SafeArea.h"

struct SDL_Window;

// The game's window with an OpenGL 3.3 core context: resizable, high-DPI
// aware, windowed or fullscreen, vsync on where the driver has it. The
// context is plain; the renderer multisamples off screen on graphics cards.
class AppWindow {
public:
    struct Options {
        std::string title = "Updraft";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };

    AppWindow() = default;
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // False with the reason when there is no display or no OpenGL 3.3.
    bool Open(const Options& options, std::string& error);
    void Close();
    bool IsOpen() const { return m_gl.Handle() != nullptr; }
    // A software rasteriser (Mesa's llvmpipe and the like) draws the context.
    bool IsSoftwareRenderer() const { return m_software; }

    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Drawable pixels, and drawable pixels per window coordinate.
    glm::ivec2 DrawableSize() const;
    glm::vec2 PixelScale() const;
    // How far in from each edge the device covers the drawable, in its
    // pixels (SafeArea.h): the desktop's panels over a window (none over a
    // full-screen one), a phone's notch and home bar in the browser.
    SafeInsets MeasureInsets() const;
    void Swap();
    void SetVsync(bool on);
    SDL_Window* Handle() const { return m_gl.Handle(); }

private:
    bool Create(const Options& options, std::string& error);
    GlWindow m_gl;
    bool m_software = false;
    // The last measure and the window's place then (the desktop asks the display server).
    mutable glm::ivec4 m_measuredPlace{-1};
    mutable int m_measuredDisplay = -1;
    mutable SafeInsets m_measured;
};
