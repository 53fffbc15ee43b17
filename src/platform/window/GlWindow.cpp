/*
 * Brings up SDL's video subsystem, then a window with a current OpenGL context, and takes them
 * down in reverse. StartVideo has to succeed before Create. Close undoes both and does nothing
 * when nothing is open, since each step tests its own member and then clears it.
 */
#include "platform/window/GlWindow.h"

#include <SDL.h>

bool GlWindow::StartVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_video = true;
    return true;
}

bool GlWindow::Create(const std::string& title, int x, int y, int width, int height, uint32_t flags, const char* context,
                      std::string& error) {
    m_window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        // The text is built before Destroy, whose SDL calls could replace the last error.
        error = std::string("no ") + context + ": " + SDL_GetError();
        Destroy();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    return true;
}

void GlWindow::Destroy() {
    // The context goes before the window it was made for.
    if (m_context) SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
}

void GlWindow::Close() {
    Destroy();
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_video = false;
}

glm::vec2 GlWindow::PixelScale(const glm::ivec2& drawable) const {
    int ww = 0, wh = 0;
    if (!m_window) return glm::vec2(1.0f);
    SDL_GetWindowSize(m_window, &ww, &wh);
    // A window side of zero gives 1 instead of a division by zero; 2560 drawable pixels over 1280
    // coordinates give 2.
    return {ww > 0 ? static_cast<float>(drawable.x) / static_cast<float>(ww) : 1.0f,
            wh > 0 ? static_cast<float>(drawable.y) / static_cast<float>(wh) : 1.0f};
}
