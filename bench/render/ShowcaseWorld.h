#pragma once
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/AppWindow.h"

// The showcase scene in a real window with the renderer, as the game runs it.
class ShowcaseWorld {
public:
    // False with the reason when no window can be opened (no display).
    bool Open(int width, int height, std::string& error);
    Engine& GetEngine() { return *m_engine; }
    RenderSystem& Renderer() { return *m_renderer; }
    AppWindow& Window() { return m_window; }

private:
    AppWindow m_window;
    UiLayout m_layout;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<RenderSystem> m_renderer;
};
