#pragma once
#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/AppWindow.h"

// A scene of the game's assets in a real window with the renderer, as the
// game runs it, optionally played by a script of touches.
class SceneWindow {
public:
    ~SceneWindow();
    // False with the reason when no window can be opened (no display).
    bool Open(const std::string& scene, int width, int height, std::string& error, const std::string& script = {});
    Engine& GetEngine() { return *m_engine; }
    RenderSystem& Renderer() { return *m_renderer; }
    AppWindow& Window() { return m_window; }

private:
    AppWindow m_window;
    UiLayout m_layout;
    UiInput m_ui;
    InputScript m_script;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<RenderSystem> m_renderer;
};
