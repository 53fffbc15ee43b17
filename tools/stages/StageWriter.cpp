/*
 * Turns a laid-out StagePlan, and optionally a Placement, into the JSON tree of one stage prefab.
 * Geometry() gives the bare stage and WithContent() adds rings, crystals and obstacles. Both build
 * ground, start rock, scenery and finish through the same const helpers, so for one plan those
 * parts come out identical, and both end in Root(), which wraps the nodes. Heights come from the
 * plan's Ground(), which keeps scenery and finish on the same surface that is written out as
 * terrain.
 */
#include "StageWriter.h"

#include <cmath>
#include <random>

#include "Placement.h"
#include "StagePlan.h"

using nlohmann::ordered_json;

namespace {

// Widens to double before rounding to two decimals, so 12.3456f is written as 12.35 and not as a
// float's long tail of digits. Halves round away from zero.
double R(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

ordered_json Vec(const glm::vec3& v) { return ordered_json::array({R(v.x), R(v.y), R(v.z)}); }

ordered_json Instance(const std::string& name, const std::string& prefab, const glm::vec3& pos) {
    ordered_json n;
    n["name"] = name;
    n["prefab"] = prefab;
    n["position"] = Vec(pos);
    return n;
}

ordered_json Group(const std::string& name, ordered_json children) {
    ordered_json n;
    n["name"] = name;
    n["children"] = std::move(children);
    return n;
}

// The start marker's height: the hero stands on the rock's top.
constexpr float StartY = 30.0f;

}  // namespace

// Design, level and plan are held by reference, as is the palette found inside the design, so all
// must outlive the writer. The at() lookup throws if the level names a palette the design lacks.
StageWriter::StageWriter(const Design& design, const LevelDesign& level, const StagePlan& plan, int index, int levelNumber, int stage)
    : m_design(design),
      m_level(level),
      m_palette(design.palettes.at(level.palette)),
      m_plan(plan),
      m_index(index),
      m_levelNumber(levelNumber),
      m_stage(stage) {}

// The strip's lists keep their own z, counted from the strip's start. The node is therefore moved
// to TerrainZ(), the same offset the plan subtracts when asked for a height.
ordered_json StageWriter::Ground() const {
    const auto& t = m_plan.Terrain();
    ordered_json part;
    part["shape"] = "terrain";
    part["length"] = R(t.length);
    part["width"] = R(t.width);
    part["cellsX"] = t.cellsX;
    part["cellsZ"] = t.cellsZ;
    part["seed"] = t.seed;
    // Each list starts as an explicit array, so an empty one is written as [] and not left out or
    // null.
    part["hills"] = ordered_json::array();
    for (const auto& h : t.hills) part["hills"].push_back({{"amplitude", R(h.amplitude)}, {"wavelength", R(h.wavelength)}});
    part["flat"] = ordered_json::array();
    for (const auto& f : t.flat) part["flat"].push_back({R(f.x), R(f.y)});
    part["flatBlend"] = R(t.flatBlend);
    part["profile"] = ordered_json::array();
    for (const auto& p : t.profile) part["profile"].push_back({R(p.x), R(p.y)});
    part["walls"] = ordered_json::array();
    for (const auto& w : t.walls) part["walls"].push_back({R(w.z), R(w.floor), R(w.height)});
    part["variation"] = 0.06;
    part["color"] = m_palette.ground;
    part["colorHigh"] = m_palette.groundHigh;
    part["colorSteep"] = m_palette.steep;
    part["steepness"] = R(t.steepness);
    ordered_json n;
    n["name"] = "Ground";
    n["tag"] = "Ground";
    n["layer"] = "Ground";
    n["position"] = Vec({0.0f, 0.0f, m_plan.TerrainZ()});
    // The explicit array() calls matter: a bare brace list of string-led pairs would be read by
    // the JSON library as an object.
    n["components"] = ordered_json::array(
        {{{"type", "MeshFilter"}, {"m_mesh", {{"parts", ordered_json::array({part})}}}}, {{"type", "MeshRenderer"}}, {{"type", "MeshCollider"}},
         {{"type", "Ground"}}});
    return n;
}

ordered_json StageWriter::StartRock() const {
    const float ground = m_plan.Ground(-1.0f);
    // The two ones cancel, leaving 30 - ground. With ground at -10 the pillar is 40 high; centred
    // at 19 over the node, it runs from -1 to 39, so its upper end is at 29 in the stage.
    const float height = StartY - 1.0f - ground + 1.0f;  // sunk a unit into the ground
    ordered_json pillar = {{"shape", "cylinder"}, {"radius", 2.2}, {"radiusTop", 1.6}, {"height", R(height)}, {"segments", 7},
                           {"position", Vec({0.0f, height * 0.5f - 1.0f, 0.0f})}, {"color", "#8C7B6B"}};
    ordered_json top = {{"shape", "cylinder"}, {"radius", 1.9}, {"height", 0.4}, {"segments", 7},
                        {"position", Vec({0.0f, height - 1.0f, 0.0f})}, {"color", m_palette.groundHigh}};
    ordered_json n;
    n["name"] = "StartRock";
    n["position"] = Vec({0.0f, ground, -1.0f});
    n["components"] = ordered_json::array(
        {{{"type", "MeshFilter"}, {"m_mesh", {{"parts", ordered_json::array({pillar, top})}}}}, {{"type", "MeshRenderer"}}});
    return n;
}

ordered_json StageWriter::Scenery() const {
    // A fixed seed on a local engine makes repeated calls give the same scenery. Trees and rocks
    // draw from one sequence, so adding, dropping or reordering a draw, or changing the tree
    // count, moves what follows.
    std::mt19937 rnd(m_plan.Terrain().seed + 5u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    ordered_json list = ordered_json::array();
    const float from = -20.0f, to = m_plan.FinishZ() + 200.0f;
    // The palette's numbers are densities per 100 units of z. With the finish at 780 the range is
    // 1000 long, so a density of 4 gives 40 trees; fractions are cut off.
    const int trees = static_cast<int>((to - from) / 100.0f * static_cast<float>(m_palette.trees));
    const int rocks = static_cast<int>((to - from) / 100.0f * static_cast<float>(m_palette.rocks));
    for (int k = 0; k < trees + rocks; ++k) {
        const bool tree = k < trees;
        const float z = from + u(rnd) * (to - from);
        const float side = u(rnd) < 0.5f ? -1.0f : 1.0f;
        // Starts 3 units beyond the valley floor's edge and spreads up to 30 further, which keeps
        // the flight path clear on either side.
        const float x = side * (m_plan.FloorAt(z) + 3.0f + u(rnd) * 30.0f);
        ordered_json n = Instance((tree ? "Tree" : "Rock") + std::to_string(k + 1),
                                  tree ? "prefabs/models/tree.json" : "prefabs/models/rock.json", {x, m_plan.Ground(x, z) - 0.3f, z});
        if (!tree) n["rotation"] = ordered_json::array({0, R(u(rnd) * 360.0f), 0});
        n["scale"] = R(tree ? 1.3f + u(rnd) * 0.8f : 1.2f + u(rnd) * 1.6f);
        list.push_back(n);
    }
    return Group("Scenery", list);
}

ordered_json StageWriter::Finish() const {
    // Stands on the ground at x = 0, the height that LandingField's top and bottom are measured
    // from.
    return Instance("Finish", "prefabs/finish.json", {0.0f, m_plan.Ground(m_plan.FinishZ()), m_plan.FinishZ()});
}

ordered_json StageWriter::Root(ordered_json children, const std::string& about) const {
    ordered_json gradient = ordered_json::array();
    // Three stops at 0, 0.5 and 1, so the palette's sky needs three colours.
    for (int i = 0; i < 3; ++i) gradient.push_back({{"t", i * 0.5}, {"color", m_palette.sky[i]}});
    ordered_json root;
    root["name"] = Name();
    ordered_json level = {{"type", "Level"}, {"m_finishPoint", "Finish"}, {"m_gradient", gradient}};
    if (!m_palette.music.empty()) level["m_music"] = m_palette.music;
    root["components"] = ordered_json::array({level});
    root["children"] = std::move(children);
    ordered_json file;
    // Inserted before "root" because ordered_json keeps insertion order, which puts the note at
    // the head of the file. The stage index counts from zero, hence the + 1.
    file["// "] = "Level " + std::to_string(m_levelNumber) + ", stage " + std::to_string(m_stage + 1) + " (" + m_level.palette +
                  "): written by tools/make_stages from tools/stages/levels.json. " + about;
    file["root"] = std::move(root);
    return file;
}

ordered_json StageWriter::Geometry() const {
    return Root(ordered_json::array({Ground(), StartRock(), Scenery(), Finish()}), "Its flight is not laid yet.");
}

ordered_json StageWriter::WithContent(const Placement& p) const {
    ordered_json rings = ordered_json::array();
    for (size_t i = 0; i < p.rings.size(); ++i) {
        ordered_json n = Instance("Ring" + std::to_string(i + 1), "prefabs/ring.json", p.rings[i]);
        n["scale"] = R(m_plan.GetKnobs().ringScale);
        rings.push_back(n);
    }
    ordered_json crystals = ordered_json::array();
    for (size_t i = 0; i < p.crystals.size(); ++i) {
        ordered_json n = Instance("Crystal" + std::to_string(i + 1), "prefabs/crystal.json", p.crystals[i].pos);
        if (p.crystals[i].magnet)
            n["components"] = ordered_json::array({{{"type", "CrystalMagnet"}, {"m_minDistancleToPlayer", 5.0}, {"m_speed", 22.0}}});
        crystals.push_back(n);
    }
    // Each obstacle kind in the table's order, in the group it names.
    std::vector<std::pair<std::string, ordered_json>> groups;
    // Finds a group by name or appends an empty one, so groups keep the order of first use. The
    // reference dies when a later call grows the vector; the loop below fetches it anew for each
    // obstacle kind.
    auto group = [&](const std::string& name) -> ordered_json& {
        for (auto& g : groups)
            if (g.first == name) return g.second;
        groups.emplace_back(name, ordered_json::array());
        return groups.back().second;
    };
    for (size_t k = 0; k < m_design.obstacles.size(); ++k) {
        const Obstacle& o = m_design.obstacles[k];
        ordered_json& list = group(o.group);
        // Placement's obstacles run parallel to the design's table and are indexed unchecked, so
        // they need an entry for each kind, even an empty one.
        const auto& items = p.obstacles[k];
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string name = o.label + std::to_string(i + 1);
            if (o.place != "stack") {
                ordered_json n = Instance(name, o.prefab, items[i].pos);
                if (o.turn > 0.0f) n["rotation"] = ordered_json::array({0, R(items[i].turn), 0});
                if (!o.paletteMeshNode.empty())
                    n["override"] = {{o.paletteMeshNode, {{"MeshFilter", {{"m_mesh", o.paletteMeshFolder + "/" + m_level.palette + ".json"}}}}}};
                // Stretches height alone; at 1 or below the scale is left out.
                if (items[i].stretch > 1.0f) n["scale"] = ordered_json::array({1, R(items[i].stretch), 1});
                list.push_back(n);
                continue;
            }
            ordered_json pieces = ordered_json::array();
            for (int c = 0; c < items[i].count; ++c) {
                // Pieces are centred half a size up, so the stack's position is its base: size 2
                // gives heights 1, 3, 5.
                ordered_json n = Instance(o.pieceLabel + std::to_string(c + 1), o.prefab, {0.0f, o.size * (static_cast<float>(c) + 0.5f), 0.0f});
                // A repeatable yaw between -25 and 24 degrees that keeps pieces from lining up:
                // -25, 12, -1, -14 for the first four.
                n["rotation"] = ordered_json::array({0, (c * 37) % 50 - 25, 0});
                pieces.push_back(n);
            }
            ordered_json stack;
            stack["name"] = name;
            stack["position"] = Vec(items[i].pos);
            stack["children"] = pieces;
            list.push_back(stack);
        }
    }

    ordered_json children = ordered_json::array({Ground(), StartRock(), Group("Rings", rings), Group("Crystals", crystals)});
    // Moves the lists out, so groups must not be read after this loop.
    for (auto& [name, list] : groups) children.push_back(Group(name, std::move(list)));
    children.push_back(Scenery());
    children.push_back(Finish());
    return Root(children, std::to_string(p.rings.size()) + " rings laid along the flight of a steady player.");
}
