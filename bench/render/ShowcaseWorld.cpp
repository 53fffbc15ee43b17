#include "ShowcaseWorld.h"

#include "GameSetup.h"
#include "platform/PlatformTypes.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneLoader.h"

bool ShowcaseWorld::Open(int width, int height, std::string& error) {
    static bool registered = false;
    if (!registered) {
        RegisterPlatformTypes();
        GameSetup::RegisterTypes();
        registered = true;
    }
    AppWindow::Options o;
    o.width = width;
    o.height = height;
    if (!m_window.Open(o, error)) return false;
    const glm::ivec2 size = m_window.DrawableSize();
    Screen::SetSize(size.x, size.y);
    EngineConfig config;
    config.assetsDir = UPDRAFT_ASSETS_DIR;
    config.settings = ParseJsonFile(config.assetsDir + "/settings/project.json");
    std::vector<std::string> layers;
    for (const auto& l : config.settings["layers"]) layers.push_back(l.get<std::string>());
    Layers::Configure(layers);
    m_engine = std::make_unique<Engine>(config);
    m_renderer = std::make_unique<RenderSystem>();
    if (!m_renderer->Init(error)) return false;
    m_engine->AddSystem(&m_layout);
    m_engine->LoadScene(m_engine->AssetPath("scenes/showcase.json"));
    return true;
}
