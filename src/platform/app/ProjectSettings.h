#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

// The project settings file (assets/settings/project.json), checked before
// anything reads it: "fixedStep" seconds (above 0, at most 1),
// "maxStepsPerFrame" (1 to 1000), "gravity" [x, y, z], "layers" (at most 32
// names), "tags" (names), "collisionOff" [[layer, layer], ...], "font" (a file). Keys it does
// not know are left to their readers. A value the game cannot use throws
// DataError naming the file and the field.
class ProjectSettings {
public:
    static void Check(const nlohmann::json& settings, const std::string& file);
};
