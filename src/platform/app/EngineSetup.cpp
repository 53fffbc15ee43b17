/*
 * Turns the project settings file into an EngineConfig, passing the parsed JSON to the layers and
 * tags only after it has been checked. A failure to parse, check or read a value leaves as a
 * DataError.
 */
#include "platform/app/EngineSetup.h"

#include "platform/PlatformTypes.h"
#include "platform/app/ProjectSettings.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Tags.h"

namespace {

// Each flag is set before its call, so a registration that throws is not tried again. An empty
// function does not use up the caller's turn, but after one has run, later ones are ignored, even
// different ones.
void RegisterOnce(const std::function<void()>& registerTypes) {
    static bool platform = false;
    static bool caller = false;
    if (!platform) {
        platform = true;
        RegisterPlatformTypes();
    }
    if (registerTypes && !caller) {
        caller = true;
        registerTypes();
    }
}

}  // namespace

EngineConfig EngineSetup::Prepare(const std::string& assetsDir, const std::function<void()>& registerTypes) {
    RegisterOnce(registerTypes);
    EngineConfig config;
    config.assetsDir = assetsDir;
    const std::string file = assetsDir + "/settings/project.json";
    try {
        config.settings = ParseJsonFile(file);
        ProjectSettings::Check(config.settings, file);
        Layers::Configure(config.settings);
        Tags::Configure(config.settings);
        config.fixedStep = config.settings.value("fixedStep", 0.02f);
        config.maxStepsPerFrame = config.settings.value("maxStepsPerFrame", 8);
    } catch (const DataError& e) {
        const std::string what = e.what();
        // Adds the path only when the message does not already begin with it, so it is not named
        // twice.
        throw DataError(what.rfind(file, 0) == 0 ? what : file + ": " + what);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file + ": " + e.what());
    }
    return config;
}
