/*
 * Tests how MeshLibrary turns JSON descriptions into meshes, either from a parsed value with Build
 * or from a file with Load. The small cases check placement through the bounds of the finished
 * mesh, and files that include other files are written to a temporary directory that is removed at
 * the end. Bad input must throw a DataError whose text leads the author to the mistake. The last
 * test loads every mesh file among the game's assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/render/MeshLibrary.h"
#include "platform/scene/DataError.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(MeshLibrary, PartsArePlacedByTheirTransformAndColoured) {
    const MeshHandle m = MeshLibrary::Build(json::parse(R"({"parts": [
        {"shape": "box", "size": 2, "position": [10, 0, 0], "color": "#ff0000"},
        {"shape": "box", "size": [1, 1, 1], "scale": [1, 4, 1], "rotation": [0, 0, 90], "color": [0, 0, 1]}]})"),
                                            "test");
    EXPECT_NEAR(m->boundsMax.x, 11.0f, 1e-5f);
    // The scale comes before the rotation: the box grows to 4 along y and is then turned, so it
    // reaches from -2 to 2 along x. In the other order it would stay tall and boundsMax.y would be
    // 2 instead of 1.
    EXPECT_NEAR(m->boundsMin.x, -2.0f, 1e-5f);  // the tall box turned onto its side
    EXPECT_NEAR(m->boundsMax.y, 1.0f, 1e-5f);
    // Parts are appended in the order of the list, so the first vertex is red and the last one
    // blue. Both ways of writing a colour without alpha give an opaque one.
    EXPECT_EQ(m->colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m->colors.back(), glm::vec4(0, 0, 1, 1));
}

TEST(MeshLibrary, AMeshFileCanPlaceAnotherMirrored) {
    const std::string dir = TestEngine::MakeTempDir("meshes");
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(dir + "/half.json") << R"({"parts": [{"shape": "box", "size": 1, "position": [-1, 0, 0]}]})";
    std::ofstream(dir + "/whole.json") << R"({"parts": [{"mesh": ")" + dir + R"(/half.json"},
                                                         {"mesh": ")" + dir + R"(/half.json", "scale": [-1, 1, 1]}]})";
    const MeshHandle m = MeshLibrary::Load(dir + "/whole.json");
    // The half covers -1.5 to -0.5 along x and its mirror image 0.5 to 1.5.
    EXPECT_NEAR(m->boundsMin.x, -1.5f, 1e-5f);
    EXPECT_NEAR(m->boundsMax.x, 1.5f, 1e-5f);
    EXPECT_EQ(MeshLibrary::Load(dir + "/whole.json"), m);  // loaded once, shared
    fs::remove_all(dir);
}

TEST(MeshLibrary, MistakesNameThePartAndTheKey) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"parts": [{"shape": "blob"}]})", "parts[0]: unknown shape \"blob\""},
        {R"({"parts": [{"shape": "box"}, {"shape": "box", "sise": 1}]})", "parts[1]: unknown key \"sise\" of a box part"},
        {R"({"parts": [{"shape": "torus", "segments": 1}]})", "\"segments\" must be from 3"},
        {R"({"parts": [{"color": "#fff"}]})", "a part needs a \"shape\" or a \"mesh\""},
        {R"({"parts": [{"shape": "extrude", "outline": [[0, 0], [1, 0]]}]})", "at least three"},
        {R"({"parts": [{"shape": "box", "color": "red"}]})", "colour"},
        {R"({"parts": [], "scale": 2})", "unknown key \"scale\" of a mesh"},
        {R"({"shapes": []})", "a mesh {\"parts\""},
    };
    for (const auto& c : cases) {
        try {
            MeshLibrary::Build(json::parse(c.json), "test");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            // Only the telling part of the message is compared, so its other wording may change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(MeshLibrary, AMeshThatIncludesItselfIsAnError) {
    const std::string dir = TestEngine::MakeTempDir("meshes");
    const std::string file = dir + "/loop.json";
    std::ofstream(file) << R"({"parts": [{"mesh": ")" + file + R"("}]})";
    try {
        MeshLibrary::Load(file);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("includes itself"), std::string::npos) << e.what();
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test.
        EXPECT_EQ(std::string(e.what()).rfind(file, 0), 0u) << "the message starts with the file: " << e.what();
    }
    fs::remove_all(dir);
}

TEST(MeshLibrary, EveryModelOfTheGameBuilds) {
    TestEngine t(false);
    int count = 0;
    const fs::path meshes = TestEngine::AssetsDir() + "/meshes";
    for (const auto& entry : fs::recursive_directory_iterator(meshes)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = "meshes/" + fs::relative(entry.path(), meshes).generic_string();
        MeshHandle m;
        // A model that fails is reported and leaves m null, and the loop goes on, so one run lists
        // every broken file.
        EXPECT_NO_THROW(m = MeshLibrary::Load(rel)) << rel;
        if (m) {
            // Twelve indices are four triangles, the fewest that can enclose a solid.
            EXPECT_GE(m->indices.size(), 12u) << rel;
        }
        ++count;
    }
    // Keeps the test from passing on an empty or nearly empty directory.
    EXPECT_GT(count, 10);
}
