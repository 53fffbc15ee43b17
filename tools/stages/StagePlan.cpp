#include "StagePlan.h"

#include <algorithm>
#include <cmath>

namespace {

// The hero stands here at every start (the scene's start marker).
constexpr float StartY = 30.0f;
// Ring heights over the ground are kept within these: below, the glide meets
// the ground; above, a climb noses over at the ceiling.
constexpr float LowestRing = 3.0f;
constexpr float HighestRing = 20.0f;

}  // namespace

void StagePlan::AddPiece(float z0, float length, const GroundPiece& g, float k, float& y) {
    auto& p = m_terrain.profile;
    auto at = [&](float z, float dy) { p.push_back({z - m_z0, y + dy}); };
    const float drop = g.drop * k, rise = g.rise * k, depth = g.depth * k;
    const float edgeFrom = z0 + g.at * length - g.edge * 0.5f, edgeTo = z0 + g.at * length + g.edge * 0.5f;
    if (g.kind == "hill") {
        at(z0 + length * 0.5f, -drop * 0.5f + rise);
    } else if (g.kind == "valley") {
        at(z0 + length * 0.5f, -drop * 0.5f - depth);
    } else if (g.kind == "cliff") {
        at(edgeFrom, -drop * 0.15f);
        at(edgeTo, -drop * 0.9f);
    } else if (g.kind == "step") {
        at(edgeFrom, -drop);
        at(edgeTo, -drop + rise);
        y += rise;
    }
    at(z0 + length, -drop);
    y -= drop;
}

StagePlan::StagePlan(const Design& design, const StageDesign& stage, unsigned seed, const LandingField& field)
    : m_stage(stage), m_field(field) {
    const std::vector<Section>& sections = stage.sections;
    const Knobs& level = stage.knobs;
    MeshBuilder::Terrain& t = m_terrain;
    t.width = 170.0f;
    // The start: level ground behind and under the start rock.
    float y = StartY - design.startHeight;
    t.profile.push_back({0.0f, y});
    t.profile.push_back({-m_z0, y});
    auto walls = [&](float z, float floor, float height) {
        if (!t.walls.empty() && z - m_z0 <= t.walls.back().z) return;
        t.walls.push_back({z - m_z0, floor, height});
    };
    walls(m_z0, design.valleyFloor, design.valleySides);
    // The leap: a gentle slope under the first glide.
    float z = design.takeoff;
    t.profile.push_back({z - m_z0, y - level.takeoffDrop});
    y -= level.takeoffDrop;
    // Their heights come from the flight; any for now.
    for (float at : level.glideRings) m_targets.push_back({at, design.middle, -1});
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const GroundPiece& g = design.ground.at(s.ground);
        const RingPattern& r = design.rings.at(s.rings);
        const float spacing = r.spacing * level.spacing;
        const float length = spacing * static_cast<float>(r.heights.size());
        m_sections.push_back({z, z + length, &s, &g});
        const bool canyon = g.kind == "canyon";
        walls(z + 4.0f, canyon ? g.floor : design.valleyFloor, canyon ? g.walls : design.valleySides);
        walls(z + length - 4.0f, canyon ? g.floor : design.valleyFloor, canyon ? g.walls : design.valleySides);
        AddPiece(z, length, g, level.steepness, y);
        for (size_t k = 0; k < r.heights.size(); ++k) {
            const float h = design.middle + (r.heights[k] - design.middle) * level.amplitude;
            m_targets.push_back({z + spacing * (static_cast<float>(k) + 0.5f), std::clamp(h, LowestRing, HighestRing), static_cast<int>(i)});
        }
        z += length;
    }
    // The run-in, the finish, and the landing field: level ground under the
    // platform, a unit below its underside, and from the gate down to it.
    z += design.runIn;
    t.profile.push_back({z - m_z0, y - 5.0f});
    y -= 5.0f;
    m_finishZ = z;
    const float fieldY = y + std::min(field.bottom, 0.0f) - 1.0f;
    const float fieldFrom = z + field.ahead - field.halfLength - 3.0f;
    const float fieldTo = z + field.ahead + field.halfLength + 6.0f;
    if (fieldFrom > z + 4.0f) t.profile.push_back({z + 2.0f - m_z0, y - 0.3f});
    t.profile.push_back({std::max(fieldFrom, z + 3.0f) - m_z0, fieldY});
    t.profile.push_back({fieldTo - m_z0, fieldY});
    // The world goes on past the finish.
    t.profile.push_back({z + design.beyond - m_z0, fieldY - design.beyond * 0.2f});
    walls(z + design.beyond, design.valleyFloor, design.valleySides);
    t.length = z + design.beyond - m_z0;
    t.cellsX = 34;
    t.cellsZ = static_cast<int>(std::ceil(t.length / 3.5f));
    t.seed = seed;
    t.hills = {{1.4f, 34.0f}, {0.5f, 9.0f}};
    // The start and the landing stay as laid out.
    t.flat = {{0.0f, -m_z0 + 4.0f}, {m_finishZ - 4.0f - m_z0, fieldTo - m_z0}};
    t.flatBlend = 8.0f;
    t.steepness = 0.6f;
    // Rings in a row that a person can follow: no steeper than the knobs allow, from the first on.
    for (size_t k = 1; k < m_targets.size(); ++k) {
        Target& next = m_targets[k];
        const Target& before = m_targets[k - 1];
        if (before.section < 0) continue;
        const float dz = next.z - before.z;
        const float prev = Ground(before.z) + before.height;
        const float y = std::clamp(Ground(next.z) + next.height, prev - level.maxFall * dz, prev + level.maxRise * dz);
        next.height = std::clamp(y - Ground(next.z), LowestRing, HighestRing);
    }
}

float StagePlan::FloorAt(float z) const {
    const auto& w = m_terrain.walls;
    const float local = z - m_z0;
    if (local <= w.front().z) return w.front().floor;
    if (local >= w.back().z) return w.back().floor;
    size_t i = 1;
    while (w[i].z < local) ++i;
    const float u = (local - w[i - 1].z) / std::max(w[i].z - w[i - 1].z, 1e-6f);
    return w[i - 1].floor + (w[i].floor - w[i - 1].floor) * u;
}
