#pragma once
#include <map>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/MeshData.h"

// Meshes described in data: a file under assets/meshes/ or an inline object
//   {"parts": [part, ...]}
//   part: {"shape": "box" | "cylinder" | "cone" | "sphere" | "dome" | "torus" | "gem" | "terrain" | "extrude",
//          shape keys..., "color": colour, "position": [x,y,z], "rotation": [x,y,z] (degrees), "scale": n or [x,y,z]}
//      or {"mesh": "meshes/other.json", transform keys...} to place another mesh file's parts.
// Problems throw DataError naming the part and the key.
class MeshLibrary {
public:
    // The mesh of a file (relative to the assets folder), built once and shared.
    static MeshHandle Load(const std::string& file);
    // A mesh from a description; `name` labels it. A description that places
    // no mesh file touches nothing shared, so any thread may build it.
    static MeshHandle Build(const nlohmann::json& description, const std::string& name);
    static bool PlacesFiles(const nlohmann::json& description);
    static void ClearCache();

    // Meshes built ahead from descriptions, by their text (nlohmann's dump):
    // while a table is in use, a mesh field read from the same description
    // takes one from there, each once.
    using Prepared = std::unordered_multimap<std::string, MeshHandle>;
    class UsePrepared {
    public:
        explicit UsePrepared(Prepared& table);
        ~UsePrepared();
        UsePrepared(const UsePrepared&) = delete;
        UsePrepared& operator=(const UsePrepared&) = delete;
    };
    // The mesh of a mesh field's inline description.
    static MeshHandle FromField(const nlohmann::json& description);
};
