/*
 * Opens an SDL window with an OpenGL context and answers questions about its size, full-screen
 * state and covered edges. Open checks for a display, starts video, creates window and context,
 * and only then reads the renderer's name and sets vsync, since both need the context. A failure
 * once video has started closes it again and leaves the reason in the error text. Without a window
 * handle, sizes and insets are zero and the full-screen toggle and swap do nothing.
 */
#include "platform/window/AppWindow.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

AppWindow::~AppWindow() { Close(); }

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}

}  // namespace

bool AppWindow::Open(const Options& options, std::string& error) {
    // Without a display SDL would quietly fall back to drawing off screen.
    const bool chosen = Set("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER skips this check and the one below, so a run can ask for
    // the offscreen driver on purpose.
    if (!chosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // SDL reads this hint when video starts, so it has to come before StartVideo.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!m_gl.StartVideo(error)) return false;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A display variable can be set while nothing answers there, so the driver SDL settled on is
    // checked too.
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        error = "SDL found only its " + driver + " video driver";
        m_gl.Close();
        return false;
    }
    // One plain context: asking for a multisampled one first costs a software
    // renderer a quarter of a second before it says no. The renderer
    // multisamples off screen instead where a graphics card can afford it.
    if (!Create(options, error)) {
        m_gl.Close();
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which a std::string must not be built from.
    const std::string name = renderer ? renderer : "";
    m_software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                 name.find("Software") != std::string::npos || name.find("swrast") != std::string::npos;
    SetVsync(true);  // the loop caps too
    return true;
}

bool AppWindow::Create(const Options& options, std::string& error) {
    // SDL uses these attributes when the window and context are created, so they are set before
    // m_gl.Create.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return m_gl.Create(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags,
                       "OpenGL 3.3 core context", error);
}

void AppWindow::Close() { m_gl.Close(); }

void AppWindow::ToggleFullscreen() {
    if (!m_gl.Handle()) return;
    SDL_SetWindowFullscreen(m_gl.Handle(), IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool AppWindow::IsFullscreen() const {
    // The desktop flag contains the plain full-screen bit, so either kind of full screen counts.
    return m_gl.Handle() && (SDL_GetWindowFlags(m_gl.Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

glm::ivec2 AppWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (m_gl.Handle()) SDL_GL_GetDrawableSize(m_gl.Handle(), &w, &h);
    return {w, h};
}

glm::vec2 AppWindow::PixelScale() const { return m_gl.PixelScale(DrawableSize()); }

SafeInsets AppWindow::MeasureInsets() const {
    // A full-screen window lies over the desktop's panels.
    if (!m_gl.Handle() || IsFullscreen()) return {};
    glm::ivec4 place;
    SDL_GetWindowPosition(m_gl.Handle(), &place.x, &place.y);
    SDL_GetWindowSize(m_gl.Handle(), &place.z, &place.w);
    const int display = SDL_GetWindowDisplayIndex(m_gl.Handle());
    // The last answer holds until the window moves, is resized or changes display, which spares
    // asking for the display's bounds each time.
    if (place == m_measuredPlace && display == m_measuredDisplay) return m_measured;
    m_measuredPlace = place;
    m_measuredDisplay = display;
    SDL_Rect bounds, usable;
    // When the display or its bounds are unknown, no edge counts as covered, and that answer is
    // kept as well.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        m_measured = {};
    else
        m_measured = SafeArea::Covered(place, {bounds.x, bounds.y, bounds.w, bounds.h},
                                       {usable.x, usable.y, usable.w, usable.h}, PixelScale());
    return m_measured;
}

void AppWindow::Swap() {
    if (m_gl.Handle()) SDL_GL_SwapWindow(m_gl.Handle());
}

void AppWindow::SetVsync(bool on) {
    if (!m_gl.HasContext()) return;
    if (!on)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);  // adaptive vsync, else plain
}
