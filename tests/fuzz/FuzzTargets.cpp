/*
 * Turns arbitrary bytes into calls on the game's loaders and checks what comes out. Find maps a
 * name to a target; the target runs one input and returns an empty string when the rules held, or
 * a sentence saying which one broke. A refusal by the loader counts as success, so the checks bite
 * on accepted input. Scene and Mesh first need the game set up through Templates, which happens
 * once per process, while the other targets here build what they use afresh for each input. Save,
 * Remote and Replay also write their result out and read it back.
 */
#include "fuzz/FuzzTargets.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "GameSetup.h"
#include "game/Replay.h"
#include "platform/app/InputScript.h"
#include "platform/audio/WavFile.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/RemoteConfig.h"
#include "support/MemoryDisk.h"

namespace Fuzz {

// Component types, layers and tags as the game has them; prefabs from the game's assets.
TemplateStore& Templates() {
    // The static initializer runs on the first call and later calls return the same store. The
    // store is never deleted, so it stays valid through the destruction of statics at exit. The
    // working folder it changes is the whole process's, so relative paths used afterwards resolve
    // in the assets folder.
    static TemplateStore* store = [] {
        GameSetup::Prepare(UPDRAFT_ASSETS_DIR);
        auto* s = new TemplateStore();
        s->SetAssetsDir(UPDRAFT_ASSETS_DIR);
        // Without an engine, meshes are found from the working folder.
        std::filesystem::current_path(UPDRAFT_ASSETS_DIR);
        return s;
    }();
    return *store;
}

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Walks depth first and stops at the first bad node. A top node has depth 0, so a chain of 65
// nodes passes and the 66th, at depth 65, is reported. The depth test comes first, which also
// bounds this recursion.
std::string CheckTree(const Node& n, int depth) {
    if (depth > 64) return "a tree deeper than the loader allows";
    if (!Finite(n.LocalPosition()) || !Finite(n.LocalScale())) return "node \"" + n.Name() + "\" has a transform that is not finite";
    const glm::quat& q = n.LocalRotation();
    // Only finiteness is required; a quaternion that is not of unit length passes.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return "node \"" + n.Name() + "\" has a rotation that is not finite";
    for (size_t i = 0; i < n.ChildCount(); ++i)
        if (std::string bad = CheckTree(*n.Child(i), depth + 1); !bad.empty()) return bad;
    return {};
}

}  // namespace

std::string Scene(const std::string& input) {
    // Called outside Guard, so a DataError from the setup is not taken for a refusal of the input.
    TemplateStore& templates = Templates();
    return Guard([&]() -> std::string {
        SceneLoader loader(templates);
        std::vector<std::unique_ptr<Node>> tops;
        // A plain text search, not a parse: a quoted "root" anywhere, even as a value deep in a
        // scene, sends the input down the prefab path.
        if (input.find("\"root\"") != std::string::npos)
            tops.push_back(loader.BuildPrefabText(input, "fuzz.json"));
        else
            tops = loader.BuildText(input, "fuzz.json");
        for (const auto& top : tops) {
            if (std::string bad = CheckTree(*top, 0); !bad.empty()) return bad;
            // Copies follow references into the copy, as prefab instances do.
            std::unique_ptr<Node> copy = Scene::CloneTree(*top);
            if (std::string bad = CheckTree(*copy, 0); !bad.empty()) return "in a copy: " + bad;
        }
        return {};
    });
}

std::string Mesh(const std::string& input) {
    // Called for its side effects alone: the registered types and the working folder.
    Templates();
    return Guard([&]() -> std::string {
        const MeshHandle mesh = MeshLibrary::Build(ParseJsonText(input, "fuzz.json"), "fuzz");
        for (const auto& p : mesh->positions)
            if (!Finite(p)) return "a mesh point that is not finite";
        // Indices are unsigned, so one comparison covers the range: with 3 points, 0 to 2 pass and
        // 3 fails. A mesh without points may have no indices.
        for (uint32_t i : mesh->indices)
            if (i >= mesh->positions.size()) return "a triangle index past the points";
        if (mesh->indices.size() % 3 != 0) return "indices that are not whole triangles";
        return {};
    });
}

// Runs without Guard: damaged input is for Load to absorb, and an exception of any type, DataError
// included, escapes to the fuzzer.
std::string Save(const std::string& input) {
    const std::string path = "/data/prefs.json";
    // What the game reads and writes back must read back the same: no value wraps, none turns to null.
    MemoryDisk disk(MemoryDisk::Image{{path, input}});
    Prefs first(path, disk);
    first.Load();
    // The first load may drop or set aside what it cannot use, so the input itself is not
    // compared. The text of this save is the reference for the second round.
    if (!first.Save()) return "a store on a healthy disk did not save";
    const std::string written = disk.Now().at(path);
    MemoryDisk again(MemoryDisk::Image{{path, written}});
    Prefs second(path, again);
    second.Load();
    // A file moved aside means Load rejected it, which is allowed for the fuzzed input but not for
    // text that Prefs wrote.
    if (!second.MovedAsideTo().empty()) return "the game's own save did not read back: " + written;
    if (second.Size() != first.Size()) return "a key was lost between two saves: " + written;
    if (!second.Save()) return "the second save failed";
    // Comparing the bytes catches a changed value that the key count above cannot see.
    if (again.Now().at(path) != written) return "a value changed between two saves: " + written;
    return {};
}

// Inside this namespace the plain name means this function, so the parser class is declared with a
// leading "::".
std::string InputScript(const std::string& input) {
    ::InputScript script;
    const std::string error = script.Parse(input, "fuzz.txt");
    // A refusal is fine, but its message must hold no NUL, which would cut it short wherever it is
    // printed as a C string.
    if (!error.empty()) return error.find('\0') == std::string::npos ? std::string() : "a message with a NUL byte";
    double last = 0.0;
    for (const auto& a : script.Actions()) {
        // Finiteness is tested on its own because NaN < last is false and would pass as ordered.
        // Equal times are allowed: 0.5, 0.5 passes, then 0.4 fails. Starting from 0 also rules out
        // negative times.
        if (!std::isfinite(a.time) || a.time < last) return "actions out of order or at no time";
        last = a.time;
        if (a.kind == ::InputScript::Action::Click && (a.path.empty() || a.path.find('\0') != std::string::npos))
            return "a click without a plain widget path";
    }
    return {};
}

std::string Remote(const std::string& input) {
    return Guard([&]() -> std::string {
        std::string why;
        const nlohmann::json doc = RemoteConfig::ReadDocument(input, why);
        // The reason and the value must agree: a non-empty reason goes with a null document.
        if (!why.empty()) return doc.is_null() ? std::string() : "a refused document came back as a value";
        if (!doc.is_object()) return "a document that is not an object was taken";
        // What the service does with one: compares it with the last, keeps it on disk, reads it back.
        const std::string kept = doc.dump();
        // The reason is still empty here, so text in it can come only from this second read. A
        // dump that throws, as the JSON library does on invalid UTF-8, is reported by Guard.
        const nlohmann::json again = RemoteConfig::ReadDocument(kept, why);
        if (!why.empty()) return "the kept document does not read back: " + why;
        if (again != doc) return "the kept document reads back different";
        return {};
    });
}

std::string Wav(const std::string& input) {
    return Guard([&]() -> std::string {
        WavFile w;
        std::string error;
        if (!w.Parse(std::vector<uint8_t>(input.begin(), input.end()), error))
            return error.empty() ? "a refusal without a reason" : std::string();
        if (w.channels <= 0 || w.sampleRate <= 0) return "a sound without channels or rate";
        // IMA ADPCM holds two samples a byte; nothing holds more.
        if (w.samples.size() > 2 * input.size()) return "more samples than the file's bytes hold";
        // NaN fails the first test; a length of zero is accepted.
        if (!std::isfinite(w.Duration()) || w.Duration() < 0.0f) return "a duration that is not a length";
        return {};
    });
}

std::string Replay(const std::string& input) {
    ::Replay r;
    const std::string error = r.Parse(input);
    if (!error.empty()) return error.find('\0') == std::string::npos ? std::string() : "a message with a NUL byte";
    long last = 0;
    for (const auto& e : r.events) {
        // A touch on the last step itself is valid: with 10 steps, touches at 3, 3 and 10 pass and
        // one at 11 fails.
        if (e.step < last || e.step > r.steps) return "a touch out of order or past the last step";
        if (e.kind == ::Replay::Event::Kind::Call && !::Replay::IsTimedCall(e.method)) return "a call of another operation";
        last = e.step;
    }
    // What it accepted it writes so that it reads back the same.
    const std::string written = r.Write();
    ::Replay again;
    // The order matters: the second object is compared only once its parse succeeded, and the text
    // last, so that writing again gives the same bytes.
    if (!again.Parse(written).empty() || !(again == r) || again.Write() != written) return "its own text does not read back: " + written;
    return {};
}

// Names match exactly, case included. The addresses are of this namespace's functions, which hide
// the classes of the same name.
Target Find(const std::string& name) {
    if (name == "scene") return &Scene;
    if (name == "mesh") return &Mesh;
    if (name == "save") return &Save;
    if (name == "input") return &InputScript;
    if (name == "remote") return &Remote;
    if (name == "wav") return &Wav;
    if (name == "fields") return &Fields;
    if (name == "replay") return &Replay;
    return nullptr;
}

}  // namespace Fuzz
