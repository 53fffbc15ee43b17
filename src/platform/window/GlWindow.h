#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

// An SDL window and its OpenGL context, made and gone together, on SDL's
// video subsystem, which it holds while it is open. Both platforms' game
// window (AppWindow) is one; each sets the context's attributes first.
class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow() { Close(); }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // SDL's video subsystem; false with SDL's reason.
    bool StartVideo(std::string& error);
    // The window and a current context; false with the reason (`context`
    // names the kind asked for), nothing left made.
    bool Create(const std::string& title, int x, int y, int width, int height, uint32_t flags, const char* context,
                std::string& error);
    // The window and the context go, and the video subsystem with them.
    void Close();

    SDL_Window* Handle() const { return m_window; }
    bool HasContext() const { return m_context != nullptr; }
    // Drawable pixels per window coordinate.
    glm::vec2 PixelScale(const glm::ivec2& drawable) const;

private:
    void Destroy();
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_video = false;
};
