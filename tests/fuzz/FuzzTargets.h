#pragma once
#include <string>

// The loaders under fuzzing. Each target reads one input as the game would
// and returns "" when every rule held, else what broke; a crash, a hang or a
// sanitizer report ends the run before that. The rules: a loader either
// succeeds or throws DataError (nothing else escapes), and what it accepts
// is usable (finite transforms and mesh points, a save that reads back as it
// was written, a sorted script of plain actions, a replay that writes back
// as it was read).
namespace Fuzz {

std::string Scene(const std::string& input);        // a scene file, or a prefab file when it has a "root"
std::string Mesh(const std::string& input);         // a mesh description
std::string Save(const std::string& input);         // prefs.json
std::string InputScript(const std::string& input);  // a --input script
std::string Replay(const std::string& input);       // a --replay file

using Target = std::string (*)(const std::string&);
// "scene", "mesh", "save", "input" or "replay"; null for another name.
Target Find(const std::string& name);

}  // namespace Fuzz
