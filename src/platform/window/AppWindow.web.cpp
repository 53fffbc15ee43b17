// The game's window in the browser: the page's canvas with a WebGL 2
// (OpenGL ES 3.0) context. The page sizes the canvas; WindowedRun.web.cpp
// keeps its pixels at the page's size times the device's pixel ratio.
#include "platform/window/AppWindow.h"

#include <SDL.h>
#include <emscripten/html5.h>

// From platform/web/page_library.js: the page's env(safe-area-inset-*) in CSS
// pixels, left, top, right, bottom.
extern "C" void updraft_safe_area(float* sides);

AppWindow::~AppWindow() { Close(); }

bool AppWindow::Open(const Options& options, std::string& error) {
    if (!m_gl.StartVideo(error)) return false;
    return Create(options, error);
}

bool AppWindow::Create(const Options& options, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The size is the canvas's on the page. No high-DPI or resizable flag:
    // with them SDL writes the canvas's CSS size and the page no longer lays it out.
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const int width = cssWidth >= 1.0 ? static_cast<int>(cssWidth) : options.width;
    const int height = cssHeight >= 1.0 ? static_cast<int>(cssHeight) : options.height;
    return m_gl.Create(options.title, 0, 0, width, height, SDL_WINDOW_OPENGL, "WebGL 2 context", error);
}

void AppWindow::Close() { m_gl.Close(); }

// The browser's own full-screen key and the page's button do this; a request
// from a game frame would be refused, as it does not run inside the key press.
void AppWindow::ToggleFullscreen() {}

bool AppWindow::IsFullscreen() const {
    EmscriptenFullscreenChangeEvent state{};
    return emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen;
}

glm::ivec2 AppWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (m_gl.Handle()) emscripten_get_canvas_element_size("#canvas", &w, &h);
    return {w, h};
}

glm::vec2 AppWindow::PixelScale() const { return m_gl.PixelScale(DrawableSize()); }

SafeInsets AppWindow::MeasureInsets() const {
    if (!m_gl.Handle()) return {};
    float css[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    updraft_safe_area(css);
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const glm::ivec2 d = DrawableSize();
    const float sx = cssWidth > 0.0 ? static_cast<float>(d.x / cssWidth) : 1.0f;
    const float sy = cssHeight > 0.0 ? static_cast<float>(d.y / cssHeight) : 1.0f;
    return {css[0] * sx, css[1] * sy, css[2] * sx, css[3] * sy};
}

// The browser shows the canvas when the frame's callback returns.
void AppWindow::Swap() {}
