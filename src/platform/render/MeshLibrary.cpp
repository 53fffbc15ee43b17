/*
 * Builds meshes from JSON lists of parts. Load reads a file once and keeps the result by file
 * name, while FromField serves a description written inline, taking a mesh prepared beforehand if
 * there is one. Building goes through AddParts, which walks the list and has AddPart either run
 * one MeshBuilder shape or, for a part that names a mesh file, go back into AddParts with that
 * file and the combined transform. All points land in one MeshData. Bad data throws a DataError,
 * which gathers the part's position on the way up.
 */
#include "platform/render/MeshLibrary.h"

#include <cmath>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/DataError.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneLoader.h"

using nlohmann::json;

namespace {

// A static inside the function is created on the first call, whatever order the program's globals
// start in. Keys are the names as given, before FullPath.
std::map<std::string, MeshHandle>& Cache() {
    static std::map<std::string, MeshHandle> cache;
    return cache;
}

std::string FullPath(const std::string& file) { return Engine::Exists() ? Engine::Get().AssetPath(file) : file; }

// Reads one part's keys, remembering which were used so that a mistyped key is an error.
class PartReader {
public:
    explicit PartReader(const json& j) : m_j(j) {}

    // Asking for a key marks it as known even when it is absent, so the reads made for a shape are
    // also its list of allowed keys.
    float Number(const char* key, float fallback) {
        m_used.insert(key);
        if (!m_j.contains(key)) return fallback;
        return detail::ToFloat(m_j[key], "a number");
    }
    int Integer(const char* key, int fallback, int lo, int hi) {
        m_used.insert(key);
        if (!m_j.contains(key)) return fallback;
        const int v = detail::ToInt(m_j[key], "an integer");
        if (v < lo || v > hi)
            throw DataError(std::string("\"") + key + "\" must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return v;
    }
    glm::vec3 Vec3(const char* key, const glm::vec3& fallback) {
        m_used.insert(key);
        if (!m_j.contains(key)) return fallback;
        // A lone number fills all three: "scale": 2 means (2, 2, 2).
        if (m_j[key].is_number()) return glm::vec3(detail::ToFloat(m_j[key], "a number"));
        glm::vec3 v;
        detail::ReadFloats<3>(&v.x, m_j[key], "[x, y, z] or a number");
        return v;
    }
    Color ColorOf(const char* key, const Color& fallback) {
        m_used.insert(key);
        return m_j.contains(key) ? detail::ParseColor(m_j[key]) : fallback;
    }
    // For values that the caller takes apart itself; null when absent. The pointer leads into the
    // part's JSON, which must outlive its use.
    const json* Raw(const char* key) {
        m_used.insert(key);
        return m_j.contains(key) ? &m_j[key] : nullptr;
    }
    // Call only after every read, or a valid key not yet asked for is reported. Keys starting with
    // "//" pass as comments.
    void CheckAllUsed(const std::string& shape) const {
        for (const auto& [key, value] : m_j.items())
            if (key.rfind("//", 0) != 0 && !m_used.count(key))
                throw DataError("unknown key \"" + key + "\" of a " + shape + " part");
    }

private:
    const json& m_j;
    std::set<std::string> m_used;
};

void AddParts(MeshData& mesh, const json& description, const glm::mat4& parent, std::vector<std::string>& including);

void AddPart(MeshData& mesh, const json& part, const glm::mat4& parent, std::vector<std::string>& including) {
    detail::Expect(part.is_object(), "a part object", part);
    PartReader r(part);
    const glm::vec3 pos = r.Vec3("position", glm::vec3(0.0f));
    glm::quat rot(1, 0, 0, 0);
    if (const json* jr = r.Raw("rotation")) {
        struct NoRefs final : FieldReader {
            void DeferNode(std::string, std::function<void(Node*)>) override {}
        } none;
        FieldCodec<glm::quat>::Read(rot, *jr, none);
    }
    const glm::vec3 scale = r.Vec3("scale", glm::vec3(1.0f));
    // A negative scale mirrors the part; zero flattens it to nothing.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) throw DataError("\"scale\" must not be 0");
    // Works from right to left: scale, turn, move, then the enclosing placement. Unrotated and
    // without a parent, scale 2 and position (1, 0, 0) take the point (1, 0, 0) to (3, 0, 0).
    const glm::mat4 m = parent * glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(glm::mat4(1.0f), scale);

    if (const json* inc = r.Raw("mesh")) {
        detail::Expect(inc->is_string(), "a mesh file name", *inc);
        const std::string file = inc->get<std::string>();
        // The list holds the files being placed at this moment, outermost first. A file that
        // places another which places the first is caught here instead of recursing without end.
        for (const auto& f : including)
            if (f == file) throw DataError("mesh \"" + file + "\" includes itself");
        including.push_back(file);
        AddParts(mesh, ParseJsonFile(FullPath(file)), m, including);
        // Removed again so that sibling parts may place the same file more than once.
        including.pop_back();
        // Shape keys such as "color" have not been read on this path, so giving one beside "mesh"
        // is an error.
        r.CheckAllUsed("mesh");
        return;
    }

    const json* shapeJ = r.Raw("shape");
    if (!shapeJ || !shapeJ->is_string()) throw DataError("a part needs a \"shape\" or a \"mesh\"");
    const std::string shape = shapeJ->get<std::string>();
    const size_t firstPoint = mesh.positions.size();
    MeshBuilder b(mesh);
    b.SetTransform(m);
    const Color color = r.ColorOf("color", Color(1.0f));
    b.SetColor(color);
    if (shape == "box") {
        b.Box(r.Vec3("size", glm::vec3(1.0f)));
    } else if (shape == "cylinder" || shape == "cone") {
        const float radius = r.Number("radius", 0.5f);
        const float top = r.Number("radiusTop", shape == "cone" ? 0.0f : radius);
        const int caps = r.Integer("caps", 1, 0, 1);
        b.Cylinder(radius, top, r.Number("height", 1.0f), r.Integer("segments", 8, 3, 256), caps != 0);
    } else if (shape == "sphere") {
        b.Sphere(r.Number("radius", 0.5f), r.Integer("subdivisions", 1, 0, 4), r.Number("jitter", 0.0f),
                 static_cast<uint32_t>(r.Integer("seed", 1, 0, 1 << 30)));
    } else if (shape == "dome") {
        b.Dome(r.Number("radius", 1.0f), r.Number("angle", 80.0f), r.Integer("segments", 12, 3, 256),
               r.Integer("rings", 3, 1, 64), r.ColorOf("color2", color));
    } else if (shape == "torus") {
        b.Torus(r.Number("radius", 1.0f), r.Number("tube", 0.15f), r.Integer("segments", 16, 3, 256),
                r.Integer("sides", 6, 3, 64));
    } else if (shape == "gem") {
        b.Gem(r.Number("radius", 0.5f), r.Number("table", 0.5f), r.Number("crown", 0.25f), r.Number("pavilion", 0.6f),
              r.Integer("facets", 6, 3, 64));
    } else if (shape == "extrude") {
        const json* outline = r.Raw("outline");
        if (!outline || !outline->is_array() || outline->size() < 3)
            throw DataError("an extrude part needs an \"outline\" of at least three [x, y] points");
        std::vector<glm::vec2> pts;
        for (const auto& p : *outline) {
            glm::vec2 v;
            detail::ReadFloats<2>(&v.x, p, "[x, y]");
            pts.push_back(v);
        }
        b.Extrusion(pts, r.Number("depth", 0.1f), r.Number("bevel", 0.0f), r.Number("variation", 0.0f),
                    static_cast<uint32_t>(r.Integer("seed", 1, 0, 1 << 30)));
    } else if (shape == "terrain") {
        MeshBuilder::Terrain t;
        t.length = r.Number("length", t.length);
        t.width = r.Number("width", t.width);
        t.cellsX = r.Integer("cellsX", t.cellsX, 1, 512);
        t.cellsZ = r.Integer("cellsZ", t.cellsZ, 1, 4096);
        t.seed = static_cast<uint32_t>(r.Integer("seed", 1, 0, 1 << 30));
        t.edgeRise = r.Number("edgeRise", 0.0f);
        t.flatBlend = r.Number("flatBlend", t.flatBlend);
        t.variation = r.Number("variation", t.variation);
        // Read a second time because terrain without a "color" takes the default of t.low, not
        // white.
        t.low = r.ColorOf("color", t.low);
        // Falls back to the low colour just read, so "color" alone gives one colour to both ends;
        // swapping these two lines would lose that.
        t.high = r.ColorOf("colorHigh", t.low);
        t.steep = r.ColorOf("colorSteep", t.steep);
        t.steepness = r.Number("steepness", t.steepness);
        t.wallRamp = r.Number("wallRamp", t.wallRamp);
        if (const json* profile = r.Raw("profile")) {
            detail::Expect(profile->is_array(), "a list of [z, y]", *profile);
            for (const auto& q : *profile) {
                glm::vec2 v;
                detail::ReadFloats<2>(&v.x, q, "[z, y]");
                // ProfileHeight searches forward for the first point at or past z and divides by
                // the widths between points, so z must strictly increase.
                if (!t.profile.empty() && v.x <= t.profile.back().x)
                    throw DataError("the \"profile\" points must go forward along z");
                t.profile.push_back(v);
            }
        }
        if (const json* walls = r.Raw("walls")) {
            detail::Expect(walls->is_array(), "a list of [z, floor half-width, side height]", *walls);
            for (const auto& w : *walls) {
                float v[3];
                detail::ReadFloats<3>(v, w, "[z, floor half-width, side height]");
                if (!t.walls.empty() && v[0] <= t.walls.back().z)
                    throw DataError("the \"walls\" entries must go forward along z");
                t.walls.push_back({v[0], v[1], v[2]});
            }
        }
        if (const json* hills = r.Raw("hills")) {
            detail::Expect(hills->is_array(), "a list of {\"amplitude\", \"wavelength\"}", *hills);
            for (const auto& h : *hills) {
                detail::Expect(h.is_object() && h.contains("amplitude") && h.contains("wavelength") &&
                                   h["amplitude"].is_number() && h["wavelength"].is_number(),
                               "{\"amplitude\": number, \"wavelength\": number}", h);
                // A wavelength of 0 or less is not refused here; TerrainHeight skips such a hill.
                t.hills.push_back({detail::ToFloat(h["amplitude"], "a number"), detail::ToFloat(h["wavelength"], "a number")});
            }
        }
        if (const json* flat = r.Raw("flat")) {
            detail::Expect(flat->is_array(), "a list of [zFrom, zTo]", *flat);
            for (const auto& f : *flat) {
                glm::vec2 v;
                detail::ReadFloats<2>(&v.x, f, "[zFrom, zTo]");
                t.flat.push_back(v);
            }
        }
        b.TerrainStrip(t);
    } else {
        throw DataError("unknown shape \"" + shape +
                        "\" (box, cylinder, cone, sphere, dome, torus, gem, terrain, extrude)");
    }
    // Comes after the chosen shape has read its keys, so that "radius" on a box is reported.
    r.CheckAllUsed(shape);
    // Each number can fit in a float and their product still overflow to infinity: a size of 1e30
    // scaled by 1e10 passes the limit near 3.4e38. Only the points this part added are looked at.
    for (size_t i = firstPoint; i < mesh.positions.size(); ++i)
        if (!std::isfinite(mesh.positions[i].x) || !std::isfinite(mesh.positions[i].y) || !std::isfinite(mesh.positions[i].z))
            throw DataError("its points do not fit in floats (sizes, positions or scales too large)");
}

void AddParts(MeshData& mesh, const json& description, const glm::mat4& parent, std::vector<std::string>& including) {
    detail::Expect(description.is_object() && description.contains("parts") && description["parts"].is_array(),
                   "a mesh {\"parts\": [...]}", description);
    for (const auto& [key, value] : description.items())
        if (key != "parts" && key.rfind("//", 0) != 0) throw DataError("unknown key \"" + key + "\" of a mesh");
    const json& parts = description["parts"];
    for (size_t i = 0; i < parts.size(); ++i) {
        try {
            AddPart(mesh, parts[i], parent, including);
        } catch (const DataError& e) {
            // Each level puts its index in front, so an error inside an included mesh reads like
            // "parts[2]: parts[0]: ...".
            throw DataError("parts[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

}  // namespace

MeshHandle MeshLibrary::Build(const json& description, const std::string& name) {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = name;
    std::vector<std::string> including;
    AddParts(*mesh, description, glm::mat4(1.0f), including);
    mesh->ComputeBounds();
    return mesh;
}

MeshHandle MeshLibrary::Load(const std::string& file) {
    auto it = Cache().find(file);
    if (it != Cache().end()) return it->second;
    const std::string full = FullPath(file);
    MeshHandle mesh;
    try {
        auto built = std::make_shared<MeshData>();
        built->name = file;
        // Starts with the file itself, so a mesh that places itself is caught at the first step.
        std::vector<std::string> including{file};
        AddParts(*built, ParseJsonFile(full), glm::mat4(1.0f), including);
        built->ComputeBounds();
        mesh = std::move(built);
    } catch (const DataError& e) {
        const std::string what = e.what();
        // ParseJsonFile's messages already name the file.
        throw DataError(what.rfind(full, 0) == 0 ? what : full + ": " + what);
    }
    // Reached only on success: a file that failed is read again next time.
    Cache()[file] = mesh;
    return mesh;
}

// Meshes still held through a handle live on; the next Load of their file builds a new one.
void MeshLibrary::ClearCache() { Cache().clear(); }

// Looks at the top level only, which is enough: a part reaches other files only through its own
// "mesh" key. A malformed description gives false here and is left for Build to refuse.
bool MeshLibrary::PlacesFiles(const json& description) {
    if (!description.is_object() || !description.contains("parts") || !description["parts"].is_array()) return false;
    for (const json& part : description["parts"])
        if (part.is_object() && part.contains("mesh")) return true;
    return false;
}

namespace {
// The table in use, not owned; null while no UsePrepared is alive.
MeshLibrary::Prepared* prepared = nullptr;
}

MeshLibrary::UsePrepared::UsePrepared(Prepared& table) { prepared = &table; }

// Sets null rather than an earlier table, so these objects must not be nested. The table must live
// at least as long as the object that points here.
MeshLibrary::UsePrepared::~UsePrepared() { prepared = nullptr; }

MeshHandle MeshLibrary::FromField(const json& description) {
    // The key is the description's dump, so whoever fills the table must use the same form.
    if (prepared && !prepared->empty())
        if (auto it = prepared->find(description.dump()); it != prepared->end()) {
            // An entry is given out once and then removed, so the table never keeps a hold on a
            // mesh already in use.
            MeshHandle mesh = std::move(it->second);
            prepared->erase(it);
            return mesh;
        }
    return Build(description, "inline");
}
