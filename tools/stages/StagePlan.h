#pragma once
#include <vector>

#include "Design.h"
#include "platform/render/MeshBuilder.h"

// Where the last stage's landing platform stands from the finish, as the
// finish prefab has it: the ground there is kept below the platform.
struct LandingField {
    float ahead = 30.0f;       // from the finish to the platform's centre, along z
    float top = -6.3f;         // the platform's top, from the finish's ground
    float bottom = -7.5f;      // the platform's underside, from the finish's ground
    float halfLength = 9.0f;   // along z
};

// One stage laid out along z: its ground (a terrain strip whose centre line
// the sections shape), its sections, the heights its design asks the rings
// to be at, and the finish.
class StagePlan {
public:
    struct Span {
        float z0, z1;
        const Section* section;
        const GroundPiece* ground;
    };
    struct Target {
        float z;
        float height;  // over the ground
        int section;   // -1: on the first glide, before the first section
    };

    StagePlan(const Design& design, const StageDesign& stage, unsigned seed, const LandingField& field);

    // The terrain strip: its node stands at (0, 0, TerrainZ()).
    const MeshBuilder::Terrain& Terrain() const { return m_terrain; }
    float TerrainZ() const { return m_z0; }
    // The ground's height at (x, z) in the stage's space.
    float Ground(float x, float z) const { return MeshBuilder::TerrainHeight(m_terrain, x, z - m_z0); }
    float Ground(float z) const { return Ground(0.0f, z); }
    // Half-width of the valley's floor at z (the sides climb beyond it).
    float FloorAt(float z) const;

    const std::vector<Span>& Sections() const { return m_sections; }
    const std::vector<Target>& Targets() const { return m_targets; }
    const Knobs& GetKnobs() const { return m_stage.knobs; }
    float FinishZ() const { return m_finishZ; }
    float EndZ() const { return m_z0 + m_terrain.length; }
    const LandingField& Field() const { return m_field; }

private:
    void AddPiece(float z0, float length, const GroundPiece& g, float k, float& y);
    const StageDesign& m_stage;

    MeshBuilder::Terrain m_terrain;
    float m_z0 = -60.0f;
    std::vector<Span> m_sections;
    std::vector<Target> m_targets;
    float m_finishZ = 0.0f;
    LandingField m_field;
};
