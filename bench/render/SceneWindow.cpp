/*
 * Opens a window, then sets up the engine, renderer, scripted input and UI before loading the
 * scene. Open must have succeeded before the engine or renderer is asked for.
 */
#include "SceneWindow.h"

#include "platform/render/Screen.h"
#include "support/BenchEngine.h"

SceneWindow::~SceneWindow() {
    if (!m_engine) return;
    // The pump captures this object and the UI is attached to the engine's input, so both are
    // undone while the engine still exists.
    m_engine->SetInputPump(nullptr);
    m_ui.Detach(m_engine->GetInput());
}

bool SceneWindow::Open(const std::string& scene, int width, int height, std::string& error, const std::string& script) {
    AppWindow::Options o;
    o.width = width;
    o.height = height;
    if (!m_window.Open(o, error)) return false;
    const glm::ivec2 size = m_window.DrawableSize();
    Screen::SetSize(size.x, size.y);
    m_engine = std::make_unique<Engine>(BenchEngineConfig());
    m_renderer = std::make_unique<RenderSystem>();
    if (!m_renderer->Init(error)) return false;
    error = m_script.Parse(script, "script");
    if (!error.empty()) return false;
    m_ui.Attach(m_engine->GetInput());
    m_engine->SetInputPump([this] { m_script.Apply(m_engine->GetClock().TimePrecise(), m_engine->GetInput()); });
    m_engine->AddSystem(&m_layout);
    m_engine->LoadScene(m_engine->AssetPath(scene));
    return true;
}
