/*
 * Tests the geometry that MeshBuilder writes into a MeshData: facing, size, colours and terrain
 * heights. Two helpers read the finished triangles, one summing the enclosed volume and one giving
 * a face's normal, so a wrongly wound face shows up as a number. Closed shapes share one
 * parameterised test against a volume worked out by formula, while rocks, gems, terrain and
 * jittered spheres have tests of their own. The terrain tests also call the static height
 * functions, either to compare them with the vertices or without building a mesh at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/MathUtil.h"
#include "platform/render/MeshBuilder.h"

namespace {

// Adds up the signed tetrahedra between the origin and each triangle. A triangle wound
// counter-clockwise as seen from outside counts positive where it faces away from the origin and
// negative where it faces towards it, so for a closed mesh the sum is the volume wherever the
// origin lies.
float SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return static_cast<float>(v);
}

// The normal follows the winding and is not normalised: its length is twice the triangle's area.
// The sign tests can use it as it is, but a slope test must normalise it first.
glm::vec3 FaceNormal(const MeshData& m, size_t tri) {
    const glm::vec3& a = m.positions[m.indices[tri * 3]];
    const glm::vec3& b = m.positions[m.indices[tri * 3 + 1]];
    const glm::vec3& c = m.positions[m.indices[tri * 3 + 2]];
    return glm::cross(b - a, c - a);
}

struct ClosedShape {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    float volume;     // expected enclosed volume
    float tolerance;  // relative
    bool convex;
};

// GoogleTest finds this by its name and prints the shape's name in place of the raw bytes of the
// struct.
void PrintTo(const ClosedShape& s, std::ostream* os) { *os << s.name; }

class ClosedShapes : public ::testing::TestWithParam<ClosedShape> {};

}  // namespace

// Outward faces give a positive enclosed volume of the right size; a face
// turned inwards (the renderer would cull it) shows as a wrong volume.
TEST_P(ClosedShapes, FacesPointOutwardAndEncloseTheirVolume) {
    const ClosedShape& s = GetParam();
    MeshData m;
    MeshBuilder b(m);
    s.build(b);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.colors.size(), m.positions.size());
    EXPECT_NEAR(SignedVolume(m), s.volume, s.volume * s.tolerance) << s.name;
    // Seen from a point inside a convex shape, every face lies in the direction of its own normal.
    // This needs the origin to be inside, and it fails for shapes such as the torus, where the
    // inner faces look back towards the centre.
    if (s.convex)
        for (size_t t = 0; t < m.indices.size() / 3; ++t) {
            const glm::vec3 centroid = (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] + m.positions[m.indices[t * 3 + 2]]) / 3.0f;
            EXPECT_GT(glm::dot(FaceNormal(m, t), centroid), 0.0f) << s.name << " face " << t;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShapes,
    ::testing::Values(
        ClosedShape{"box", [](MeshBuilder& b) { b.Box({2, 3, 4}); }, 24.0f, 0.001f, true},
        ClosedShape{"cylinder", [](MeshBuilder& b) { b.Cylinder(1, 1, 2, 96); }, 2.0f * Math::Pi, 0.01f, true},
        ClosedShape{"cone", [](MeshBuilder& b) { b.Cylinder(1, 0, 3, 96); }, Math::Pi, 0.01f, true},
        ClosedShape{"frustum", [](MeshBuilder& b) { b.Cylinder(1, 0.5f, 1, 96); }, Math::Pi * (1 + 0.5f + 0.25f) / 3.0f, 0.01f, true},
        ClosedShape{"sphere", [](MeshBuilder& b) { b.Sphere(1, 3); }, 4.0f / 3.0f * Math::Pi, 0.03f, true},
        ClosedShape{"torus", [](MeshBuilder& b) { b.Torus(2, 0.5f, 64, 32); }, 2.0f * Math::Pi * Math::Pi * 2.0f * 0.25f, 0.02f, false},
        ClosedShape{"L extrusion", [](MeshBuilder& b) { b.Extrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f); }, 3.0f * 0.5f, 0.001f, false},
        ClosedShape{"clockwise outline", [](MeshBuilder& b) { b.Extrusion({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}, 2.0f); }, 2.0f, 0.001f, true},
        // Bevelled: a prismatoid at each end, b/6 (A_face + A_outline + 4 A_halfway).
        ClosedShape{"bevelled box", [](MeshBuilder& b) { b.Extrusion({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}, 1.0f, 0.2f); },
                    0.6f * 2.0f + 2.0f * 0.2f / 6.0f * (0.96f + 2.0f + 4.0f * 1.44f), 0.001f, true},
        ClosedShape{"bevelled L", [](MeshBuilder& b) { b.Extrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f, 0.1f, 0.3f); },
                    0.3f * 3.0f + 2.0f * 0.1f / 6.0f * (2.24f + 3.0f + 4.0f * 2.61f), 0.001f, false},
        ClosedShape{"mirrored box", [](MeshBuilder& b) {
                        // Mirroring reverses the winding, so the builder has to turn the faces
                        // back; otherwise the volume would come out as -1.
                        b.SetTransform(glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
                        b.Box({1, 1, 1});
                    }, 1.0f, 0.001f, true}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces are replaced.
        std::string n = param.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(MeshBuilder, ARockExtrusionShadesEachFaceWithinItsVariationTheSameWayForTheSameSeed) {
    auto build = [](uint32_t seed) {
        MeshData m;
        MeshBuilder b(m);
        b.SetColor(Color(0.5f, 0.4f, 0.3f, 1.0f));
        b.Extrusion({{0, 0}, {3, 0}, {3, 2}, {1.5f, 3}, {0, 2}}, 1.0f, 0.15f, 0.2f, seed);
        return m;
    };
    const MeshData a = build(4), again = build(4), other = build(5);
    float lo = 1.0f, hi = 0.0f;
    for (const Color& c : a.colors) {
        lo = std::min(lo, c.x);
        hi = std::max(hi, c.x);
        // Green over red is 0.4 / 0.5 = 0.8 in the base colour. Scaling all channels by one factor
        // keeps that ratio, while varying them separately would not.
        EXPECT_NEAR(c.y / c.x, 0.8f, 1e-4f) << "a face's hue stays";
    }
    // A variation of 0.2 allows factors from 0.8 to 1.2, so red must stay between 0.4 and 0.6.
    EXPECT_GE(lo, 0.5f * 0.8f - 1e-4f);
    EXPECT_LE(hi, 0.5f * 1.2f + 1e-4f);
    EXPECT_GT(hi - lo, 0.05f) << "the faces differ";
    EXPECT_EQ(a.colors, again.colors);
    EXPECT_NE(a.colors, other.colors);
}

TEST(MeshBuilder, GemFacesOutwardWithATableOnTopAndAPointedBottom) {
    MeshData m;
    MeshBuilder(m).Gem(1, 0.5f, 0.3f, 0.8f, 8);
    m.ComputeBounds();
    EXPECT_GT(SignedVolume(m), 0.3f);
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        const glm::vec3 centroid = (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] + m.positions[m.indices[t * 3 + 2]]) / 3.0f;
        // Directions are taken from (0, 0.1, 0), a point inside the gem between its bottom at -0.8
        // and its top at 0.3.
        EXPECT_GT(glm::dot(FaceNormal(m, t), centroid - glm::vec3(0, 0.1f, 0)), 0.0f) << "face " << t;
    }
    EXPECT_FLOAT_EQ(m.boundsMin.y, -0.8f);
    EXPECT_FLOAT_EQ(m.boundsMax.y, 0.3f);
}

TEST(MeshBuilder, TerrainFacesUpFollowsItsHeightsAndIsFlatWhereAsked) {
    MeshBuilder::Terrain t;
    t.length = 100;
    t.width = 20;
    t.cellsX = 10;
    t.cellsZ = 50;
    t.seed = 4;
    t.hills = {{5.0f, 20.0f}, {1.0f, 6.0f}};
    t.flat = {{0.0f, 20.0f}};
    t.flatBlend = 10.0f;
    MeshData m;
    MeshBuilder(m).TerrainStrip(t);
    // Each of the 10 by 50 cells is two triangles, so six indices.
    ASSERT_EQ(m.indices.size(), 10u * 50u * 6u);
    for (size_t tri = 0; tri < m.indices.size() / 3; ++tri) EXPECT_GT(FaceNormal(m, tri).y, 0.0f);
    float maxFlat = 0.0f, maxHill = 0.0f;
    for (const glm::vec3& p : m.positions) {
        // The height function must agree with the drawn vertices, so that whatever asks for the
        // ground height gets the ground that is seen.
        EXPECT_NEAR(p.y, MeshBuilder::TerrainHeight(t, p.x, p.z), 1e-4f);
        if (p.z <= 20.0f) maxFlat = std::max(maxFlat, std::abs(p.y));
        // The flat stretch ends at 20 and blends over 10, so by 40 the hills are back in full.
        // Nothing is asked of the heights between 20 and 40.
        if (p.z >= 40.0f) maxHill = std::max(maxHill, std::abs(p.y));
    }
    EXPECT_LT(maxFlat, 1e-5f);
    EXPECT_GT(maxHill, 0.5f);
}

// A cliff between level stretches: the smooth profile must not bulge past
// either side, or a flight laid over the edge would meet ground that is not drawn.
TEST(MeshBuilder, TerrainProfilePassesItsPointsAndNeverOvershootsACliff) {
    MeshBuilder::Terrain t;
    t.profile = {{0.0f, 10.0f}, {40.0f, 0.0f}, {44.0f, -20.0f}, {90.0f, -25.0f}, {100.0f, -25.0f}};
    for (const glm::vec2& p : t.profile) EXPECT_NEAR(MeshBuilder::ProfileHeight(t, p.x), p.y, 1e-4f);
    float last = MeshBuilder::ProfileHeight(t, -5.0f);
    EXPECT_FLOAT_EQ(last, 10.0f) << "level before the first point";
    // Starts before the first point and ends past the last, comparing each height with the one
    // before it. The drop from 0 to -20 within 4 units is where a smooth curve would most easily
    // overshoot, and any rise above the tolerance is caught.
    for (float z = -5.0f; z <= 110.0f; z += 0.25f) {
        const float y = MeshBuilder::ProfileHeight(t, z);
        EXPECT_LE(y, last + 1e-4f) << "a descending profile only descends, at z " << z;
        last = y;
    }
    EXPECT_FLOAT_EQ(MeshBuilder::ProfileHeight(t, 110.0f), -25.0f) << "level after the last point";
    EXPECT_FLOAT_EQ(MeshBuilder::TerrainHeight(t, 7.0f, 42.0f), MeshBuilder::ProfileHeight(t, 42.0f)) << "no sides: flat across";
}

TEST(MeshBuilder, TerrainWallsRiseOutsideTheFloorAndSteepFacesTakeTheirColour) {
    MeshBuilder::Terrain t;
    t.length = 60;
    t.width = 60;
    t.cellsX = 30;
    t.cellsZ = 6;
    // Each entry gives a z, the floor's half width there and the height of the sides. At z 60 the
    // floor ends at 6 and the ramp at 6 + 4 = 10, where the height is 30. At z 30 both values are
    // halfway: a half width of 13 and a height of 17, reached at x = 13 + 4 = 17.
    t.walls = {{0.0f, 20.0f, 4.0f}, {60.0f, 6.0f, 30.0f}};
    t.wallRamp = 4.0f;
    t.low = Color(0.2f, 0.6f, 0.2f, 1.0f);
    t.steep = Color(0.5f, 0.4f, 0.3f, 1.0f);
    // Without variation a steep face has exactly the steep colour, so the colours can be compared
    // for equality.
    t.variation = 0.0f;
    EXPECT_FLOAT_EQ(MeshBuilder::TerrainHeight(t, 5.0f, 60.0f), 0.0f) << "on the floor";
    EXPECT_FLOAT_EQ(MeshBuilder::TerrainHeight(t, 10.0f, 60.0f), 30.0f) << "past the ramp the side is at full height";
    EXPECT_FLOAT_EQ(MeshBuilder::TerrainHeight(t, 26.0f, 0.0f), 4.0f) << "a wide valley with low sides";
    EXPECT_NEAR(MeshBuilder::TerrainHeight(t, 17.0f, 30.0f), 17.0f, 1e-4f) << "halfway along, halfway between";
    MeshData m;
    MeshBuilder(m).TerrainStrip(t);
    int steep = 0, flat = 0;
    for (size_t tri = 0; tri < m.indices.size() / 3; ++tri) {
        const bool isSteep = glm::normalize(FaceNormal(m, tri)).y < 0.55f;
        const Color c = m.colors[m.indices[tri * 3]];
        (isSteep ? steep : flat) += 1;
        if (isSteep) EXPECT_EQ(c, t.steep) << "face " << tri;
        else EXPECT_NE(c, t.steep) << "face " << tri;
    }
    // Both kinds must occur, or one of the two colour checks above would have passed without being
    // run.
    EXPECT_GT(steep, 0);
    EXPECT_GT(flat, 0);
}

TEST(MeshBuilder, TerrainIsTheSameForTheSameSeedAndDiffersForAnother) {
    MeshBuilder::Terrain t;
    t.hills = {{4.0f, 15.0f}};
    const float a = MeshBuilder::TerrainHeight(t, 3.0f, 57.0f);
    // Compared exactly: the height depends on nothing but the settings and the position, so asking
    // twice must give the same bits.
    EXPECT_EQ(a, MeshBuilder::TerrainHeight(t, 3.0f, 57.0f));
    t.seed = 99;
    EXPECT_NE(a, MeshBuilder::TerrainHeight(t, 3.0f, 57.0f));
}

TEST(MeshBuilder, JitteredSphereKeepsItsShapeWithinTheJitter) {
    MeshData m;
    MeshBuilder(m).Sphere(2.0f, 1, 0.2f, 5);
    float lo = 1e9f, hi = 0.0f;
    for (const glm::vec3& p : m.positions) {
        lo = std::min(lo, glm::length(p));
        hi = std::max(hi, glm::length(p));
    }
    // The jitter of 0.2 moves a vertex by at most a fifth of the radius, so lengths lie between
    // 1.6 and 2.4. The spread checked last shows that the jitter was applied at all.
    EXPECT_GE(lo, 2.0f * 0.8f - 1e-4f);
    EXPECT_LE(hi, 2.0f * 1.2f + 1e-4f);
    EXPECT_GT(hi - lo, 0.1f);
}
