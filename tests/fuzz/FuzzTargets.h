#pragma once
#include <exception>
#include <string>

#include "platform/scene/DataError.h"

class TemplateStore;

// The loaders under fuzzing. Each target reads one input as the game would
// and returns "" when every rule held, else what broke; a crash, a hang or a
// sanitizer report ends the run before that. The rules: a loader either
// succeeds or throws DataError (nothing else escapes), and what it accepts
// is usable (finite transforms and mesh points, a save that reads back as it
// was written, a sorted script of plain actions, a settings object that
// writes out and reads back the same, a sound whose samples its bytes hold,
// field values that are finite and in order, a replay that writes back
// so that it reads the same).
namespace Fuzz {

std::string Scene(const std::string& input);        // a scene file, or a prefab file when it has a "root"
std::string Mesh(const std::string& input);         // a mesh description
std::string Save(const std::string& input);         // prefs.json
std::string InputScript(const std::string& input);  // a --input script
std::string Remote(const std::string& input);       // a remote settings document, fetched or kept
std::string Wav(const std::string& input);          // a sound file
// One JSON value read by every field codec of a structured value (bursts,
// gradients, animator parameters, poses, operation bindings, materials,
// sprites, skin items, stage counts), FieldsTarget.cpp.
std::string Fields(const std::string& input);
std::string Replay(const std::string& input);       // a --replay file

// What the targets share: the game's component types, layers and prefabs,
// set up once; and a loader run in which DataError is its way of saying no,
// and anything else escaping is a fault.
TemplateStore& Templates();
template <class F>
std::string Guard(F&& load) {
    try {
        return load();
    } catch (const DataError&) {
        return {};
    } catch (const std::exception& e) {
        return std::string("an exception other than DataError escaped: ") + e.what();
    }
}

using Target = std::string (*)(const std::string&);
// "scene", "mesh", "save", "input", "remote", "wav", "fields" or "replay"; null for another name.
Target Find(const std::string& name);

}  // namespace Fuzz
