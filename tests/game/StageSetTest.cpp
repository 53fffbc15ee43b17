/*
 * Writes small asset folders to disk and compares the ids computed from them. One untouched folder
 * gives the reference id; each case then rewrites the folder with a single file's text changed and
 * checks whether the id moved. An empty folder closes the test, with a fixed word in place of a
 * hash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/StageSet.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// A small assets folder, with one file's text changed when `changed` names it.
std::string Folder(const std::string& changed) {
    const std::string dir = TestEngine::MakeTempDir("updraft-stageset");
    for (const char* f : {"settings/project.json", "prefabs/ring.json", "prefabs/stages/stage1.json", "meshes/rock.json",
                          "prefabs/ui/hud.json", "prefabs/skins/bee.json", "meshes/skins/bee_body.json"}) {
        fs::create_directories(fs::path(dir) / fs::path(f).parent_path());
        // The stream is a temporary, so it closes at the end of this statement and the text is on
        // disk before an id is taken.
        std::ofstream(fs::path(dir) / f) << "{\"file\": \"" << f << "\"" << (changed == f ? ", \"changed\": 1" : "") << "}";
    }
    return dir;
}

}  // namespace

TEST(StageSet, ChangesWithWhatFliesNotWithTheWindowsOrTheSkins) {
    // The empty name matches no file, so this copy holds the unchanged texts.
    const std::string base = Folder("");
    const std::string id = StageSet::Id(base);
    EXPECT_EQ(id.size(), 16u);
    const struct {
        const char* file;
        bool counts;
    } cases[] = {{"settings/project.json", true}, {"prefabs/ring.json", true},      {"prefabs/stages/stage1.json", true},
                 {"meshes/rock.json", true},      {"prefabs/ui/hud.json", false},   {"prefabs/skins/bee.json", false},
                 {"meshes/skins/bee_body.json", false}};
    for (const auto& c : cases) {
        const std::string dir = Folder(c.file);
        EXPECT_EQ(StageSet::Id(dir) != id, c.counts) << c.file;
        fs::remove_all(dir);
    }
    const std::string empty = TestEngine::MakeTempDir("updraft-stageset");
    EXPECT_EQ(StageSet::Id(empty), "unknown");
    fs::remove_all(empty);
    fs::remove_all(base);
}
