#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/render/MeshData.h"

// Appends low-poly primitives to a mesh. Every triangle gets its own three
// vertices so that each face keeps one flat colour. Faces wind clockwise seen
// from outside (left-handed frame), the orientation the renderer culls by.
class MeshBuilder {
public:
    struct Hill {
        float amplitude = 1.0f;
        float wavelength = 10.0f;
    };
    // Where the valley's floor ends and how high its sides climb, at a z.
    struct Wall {
        float z = 0.0f;
        float floor = 10.0f;   // half-width of the floor around x = 0
        float height = 0.0f;   // rise of the sides at the strip's edge
    };
    struct Terrain {
        float length = 100.0f;  // along +z, starting at z = 0
        float width = 30.0f;    // centred on x = 0
        int cellsX = 12;
        int cellsZ = 40;
        uint32_t seed = 1;
        std::vector<Hill> hills;
        float edgeRise = 0.0f;                  // extra height at the side edges
        std::vector<glm::vec2> flat;            // z ranges kept at height 0
        float flatBlend = 5.0f;                 // distance over which hills fade into a flat range
        // The height of the centre line along z, through these (z, y) points
        // without overshooting them (so a cliff stays a cliff); level beyond the ends.
        std::vector<glm::vec2> profile;
        // The valley's sides along z, interpolated between the entries; a
        // narrow floor with high sides is a canyon.
        std::vector<Wall> walls;
        float wallRamp = 0.0f;                  // width over which a side climbs; 0: from the floor to the edge
        Color low{0.3f, 0.7f, 0.3f, 1.0f};
        Color high{0.6f, 0.85f, 0.4f, 1.0f};
        Color steep{0.0f, 0.0f, 0.0f, 0.0f};   // faces steeper than `steepness` (alpha 0: none)
        float steepness = 0.55f;                // the up component of a face's normal below which it is steep
        float variation = 0.04f;                // per-face brightness jitter
    };

    explicit MeshBuilder(MeshData& mesh) : m_mesh(mesh) {}

    // Later primitives are placed by this transform and coloured with this colour.
    void SetTransform(const glm::mat4& m);
    void SetColor(const Color& c) { m_color = c; }

    void Box(const glm::vec3& size);
    // Along y, centred; radiusTop 0 makes a cone.
    void Cylinder(float radiusBottom, float radiusTop, float height, int segments, bool caps = true);
    // An icosphere; jitter moves each corner along its normal by up to that
    // fraction (rocks), the same way for the same seed.
    void Sphere(float radius, int subdivisions, float jitter = 0.0f, uint32_t seed = 1);
    // A cap of a sphere from the top down to `angle` degrees from the pole,
    // open at the bottom; faces alternate between the two colours by segment.
    void Dome(float radius, float angleDeg, int segments, int rings, const Color& second);
    // A ring in the xy plane (so it faces along z).
    void Torus(float radius, float tube, int segments, int sides);
    // A cut gem along y: table on top, crown, girdle (radius) at y = 0, pavilion to a point.
    void Gem(float radius, float table, float crown, float pavilion, int facets);
    // A polygon in the xy plane extruded along z from -depth/2 to depth/2;
    // `bevel` cuts its front and back edges at 45 degrees, and `variation`
    // makes each face that much lighter or darker at random (rock).
    void Extrusion(const std::vector<glm::vec2>& outline, float depth, float bevel = 0.0f, float variation = 0.0f,
                   uint32_t seed = 1);
    void TerrainStrip(const Terrain& t);

    // Height of a terrain strip at (x, z), as TerrainStrip builds it.
    static float TerrainHeight(const Terrain& t, float x, float z);
    // The centre line's height at z, from the profile alone.
    static float ProfileHeight(const Terrain& t, float z);

private:
    // Adds a face whose outside is towards `outside` (in the primitive's own space).
    void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outside, const Color& color);
    void Face(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outside) {
        Face(a, b, c, outside, m_color);
    }
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& outside);

    MeshData& m_mesh;
    glm::mat4 m_transform{1.0f};
    bool m_mirrored = false;
    Color m_color{1.0f};
};
