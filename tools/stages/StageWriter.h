#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Design.h"

class StagePlan;
struct Placement;

// Writes a stage prefab: its ground, start rock, scenery and finish, and
// (once its flight is known) its rings, crystals, crates and slabs.
class StageWriter {
public:
    StageWriter(const Design& design, const LevelDesign& level, const StagePlan& plan, int index, int levelNumber, int stage);

    // The stage with nothing placed along its flight yet.
    nlohmann::ordered_json Geometry() const;
    nlohmann::ordered_json WithContent(const Placement& placement) const;
    std::string Name() const { return "Stage" + std::to_string(m_index); }

private:
    nlohmann::ordered_json Root(nlohmann::ordered_json children, const std::string& about) const;
    nlohmann::ordered_json Ground() const;
    nlohmann::ordered_json StartRock() const;
    nlohmann::ordered_json Scenery() const;
    nlohmann::ordered_json Finish() const;

    const Design& m_design;
    const LevelDesign& m_level;
    const Palette& m_palette;
    const StagePlan& m_plan;
    int m_index, m_levelNumber, m_stage;
};
