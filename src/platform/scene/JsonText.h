#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// Every JSON data file of the game (scenes, prefabs, meshes, settings, the
// save) is read through here: nesting stops at kMaxJsonDepth levels, so no
// reader recurses without bound, and a number too large for a double is an
// error. A problem throws DataError: "<name>: node "a/b", field "f": what
// (line L, column C)" inside a scene's or prefab's nodes, else with the
// path of keys as the field.
constexpr int kMaxJsonDepth = 64;

nlohmann::json ParseJsonText(const std::string& text, const std::string& name);

// A text for a message, cut after at most `maxBytes` bytes with "...", never
// inside a UTF-8 character.
std::string CutText(const std::string& s, size_t maxBytes);

// A value for a message, cut after about `maxChars` characters.
std::string BriefJson(const nlohmann::json& j, size_t maxChars = 60);
