#include "support/BenchEngine.h"

#include "GameSetup.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Tags.h"
#include "platform/scene/SceneLoader.h"

EngineConfig BenchEngineConfig() {
    static const bool registered = [] {
        RegisterPlatformTypes();
        GameSetup::RegisterTypes();
        return true;
    }();
    (void)registered;
    EngineConfig config;
    config.assetsDir = UPDRAFT_ASSETS_DIR;
    config.settings = ParseJsonFile(config.assetsDir + "/settings/project.json");
    config.fixedStep = config.settings.value("fixedStep", 0.02f);
    Layers::Configure(config.settings);
    Tags::Configure(config.settings);
    return config;
}
