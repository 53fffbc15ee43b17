/*
 * Renders the same ten crates twice, once sharing a mesh file and once each with a mesh of its
 * own, and compares the two screenshots pixel by pixel. The picture drawn one by one is the
 * reference, so no stored image is needed. Scene writes the JSON for either variant, Shoot runs
 * the game on it and loads the result, and the test counts the differences.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/PictureChecks.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// Copies of the crate turned, stretched, tinted and fogged every way; the
// tinted and the double-sided ones are looks of their own.
struct Copy {
    // Written unchanged into the node's position, rotation and scale.
    glm::vec3 position, rotation, scale;
    const char* tint;  // "" for none
    bool doubleSided;
};
// Six plain crates, two with the same tint and two double-sided, so each look occurs at least
// twice and has a partner to be drawn together with. Depths from 9 to 45 lie inside the fog range
// of 8 to 60 set in the scene.
const Copy Copies[] = {
    {{-5, -2, 9}, {0, 0, 0}, {1, 1, 1}, "", false},       {{0, -2, 10}, {0, 45, 0}, {1, 1, 1}, "", false},
    {{5, -2, 11}, {30, 60, 10}, {1.5f, 0.6f, 1}, "", false}, {{-6, 2, 22}, {0, 180, 0}, {1, 2, 1}, "", false},
    {{0, 2.5f, 30}, {90, 0, 0}, {2, 2, 2}, "", false},      {{6, 2, 45}, {0, 10, 20}, {3, 3, 3}, "", false},
    {{-2, 0, 14}, {0, 20, 0}, {1, 1, 1}, "#4080FF", false}, {{3, 0, 16}, {10, 0, 0}, {1, 1, 1}, "#4080FF", false},
    {{-4, -1, 18}, {0, 90, 0}, {1, 1, 1}, "", true},        {{4, 3, 20}, {0, 270, 0}, {1, 1, 1}, "", true},
};

// The scene with every copy sharing the crate's mesh file (drawn together)
// or each building its own mesh of the same parts (drawn one by one).
std::string Scene(bool shared) {
    using nlohmann::json;
    json nodes = json::array();
    nodes.push_back({{"name", "Camera"},
                     {"components",
                      {{{"type", "Camera"}, {"m_fieldOfView", 60}, {"m_fogStart", 8}, {"m_fogEnd", 60}},
                       {{"type", "SkyRenderer"}, {"m_gradient", {"#203040", "#90A0B0"}}}}}});
    nodes.push_back({{"name", "Sun"},
                     {"rotation", {50, 30, 0}},
                     {"components", {{{"type", "Light"}, {"m_intensity", 1.0}}}}});
    int n = 0;
    for (const Copy& c : Copies) {
        json renderer = {{"type", "MeshRenderer"}, {"m_doubleSided", c.doubleSided}};
        // The material is added only for a tint, so the plain crates keep the default look.
        if (*c.tint) renderer["m_material"] = {{"colors", {{"_Color", c.tint}}}};
        // The only difference between the two scenes: a file name that all crates share, or an
        // inline mesh whose single part is that same file. The geometry is equal, so the pictures
        // should be too.
        const json mesh = shared ? json("meshes/crate.json") : json{{"parts", {{{"mesh", "meshes/crate.json"}}}}};
        nodes.push_back({{"name", "Crate" + std::to_string(++n)},
                         {"position", {c.position.x, c.position.y, c.position.z}},
                         {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z}},
                         {"scale", {c.scale.x, c.scale.y, c.scale.z}},
                         {"components", {{{"type", "MeshFilter"}, {"m_mesh", mesh}}, renderer}}});
    }
    return json{{"nodes", nodes}}.dump(1);
}

Picture Shoot(const std::string& dir, bool shared) {
    const std::string name = shared ? "shared" : "own";
    const std::string scene = dir + "/" + name + ".json";
    std::ofstream(scene) << Scene(shared);
    const std::string shot = dir + "/" + name + ".png";
    const std::string cmd = WindowedGameCommand("--scene '" + scene + "' --frames 2 --width 640 --height 360 --data-dir '" +
                                                    dir + "/data' --screenshot '" + shot + "'",
                                                dir + "/stderr.txt");
    // A failed run does not end the function. The error text is recorded here, and the test checks
    // the picture's size before using it.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << ReadTextFile(dir + "/stderr.txt");
    return LoadPicture(shot);
}

}  // namespace

// Copies of one mesh with one look are drawn in one instanced call: each
// must come out where, turned, sized, lit and fogged as it would alone.
TEST(MeshCopies, DrawnTogetherLookAsEachDrawnAlone) {
    if (!HaveXvfb()) {
        if (ToolsExpected()) FAIL() << "xvfb-run is missing although scripts/setup installs xvfb";
        GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): copies are not checked";
    }
    const std::string dir = TestEngine::MakeTempDir("updraft-copies");
    const Picture together = Shoot(dir, true), alone = Shoot(dir, false);
    // The loop below takes its bounds from `alone` and reads both pictures, so their sizes must
    // match first.
    ASSERT_GT(together.width, 0);
    ASSERT_EQ(together.width, alone.width);
    ASSERT_EQ(together.height, alone.height);
    long differ = 0, crate = 0;
    // The top middle pixel serves as the sky colour, so no crate may be placed where it would
    // cover that point.
    const glm::ivec3 skyTop = alone.At(alone.width / 2, 0);
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x) {
            // A difference of up to 2 is let through as rounding between the two ways of drawing.
            if (!Near(together.At(x, y), alone.At(x, y), 2)) ++differ;
            // Counts what clearly stands out from the sky. Two empty pictures would agree
            // perfectly, so the test also needs proof that the crates are there.
            if (!Near(alone.At(x, y), skyTop, 40)) ++crate;
        }
    // At 640 by 360 this asks for more than 11520 of the 230400 pixels.
    EXPECT_GT(crate, alone.width * alone.height / 20) << "the crates should fill a good part of the picture";
    EXPECT_LT(differ, 20) << "pixels that differ between the copies drawn together and alone";
    fs::remove_all(dir);
}
