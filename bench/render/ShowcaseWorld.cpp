/*
 * Brings up the window, the engine and the renderer in that order, then loads the showcase scene.
 */
#include "ShowcaseWorld.h"

#include "platform/render/Screen.h"
#include "support/BenchEngine.h"

bool ShowcaseWorld::Open(int width, int height, std::string& error) {
    AppWindow::Options o;
    o.width = width;
    o.height = height;
    if (!m_window.Open(o, error)) return false;
    const glm::ivec2 size = m_window.DrawableSize();
    // The size comes from the opened window, as its drawable may differ from the size asked for.
    Screen::SetSize(size.x, size.y);
    m_engine = std::make_unique<Engine>(BenchEngineConfig());
    m_renderer = std::make_unique<RenderSystem>();
    if (!m_renderer->Init(error)) return false;
    m_engine->AddSystem(&m_layout);
    m_engine->LoadScene(m_engine->AssetPath("scenes/showcase.json"));
    return true;
}
