/*
 * Builds a temporary asset folder of symbolic links around one rebuilt file, levels.json. The
 * constructor makes the links first, then repeats the shipped stages under new names and writes
 * the same names, with a count for each level, into the LevelManager component; objects and lists
 * have to agree. The destructor deletes the folder, so whatever uses Dir() must be done by then.
 */
#include "LevelSet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

ordered_json Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The last two flags make malformed text throw and let the file contain comments.
    return ordered_json::parse(text.str(), nullptr, true, true);
}

// Every entry of `from` linked into `to`, but `except`.
void LinkAll(const fs::path& from, const fs::path& to, const std::string& except) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename() != except) fs::create_symlink(fs::absolute(e.path()), to / e.path().filename());
}

}  // namespace

LevelSet::LevelSet(const std::string& shippedAssets, int levels) : m_levels(levels) {
    char name[] = "/tmp/updraft-levels-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no temporary folder");
    m_dir = name;
    const fs::path shipped(shippedAssets), dir(m_dir);
    // "prefabs" is left out here and made as a real folder: through a link to it, the new
    // levels.json would land in the shipped assets.
    LinkAll(shipped, dir, "prefabs");
    LinkAll(shipped / "prefabs", dir / "prefabs", "levels.json");

    ordered_json file = Read(shipped / "prefabs/levels.json");
    ordered_json& root = file["root"];
    // The start marker first, then the shipped stage objects as they are written.
    ordered_json start = root["children"][0];
    ordered_json stages = ordered_json::array();
    for (size_t i = 1; i < root["children"].size(); ++i) stages.push_back(root["children"][i]);
    ordered_json children = ordered_json::array({start});
    ordered_json names = ordered_json::array(), amounts = ordered_json::array();
    for (int i = 0; i < levels * 3; ++i) {
        // With four shipped stages, i = 5 copies stages[1], which then becomes Stage6; the copy
        // leaves the original as it was for its next turn.
        ordered_json stage = stages[static_cast<size_t>(i) % stages.size()];
        const std::string stageName = "Stage" + std::to_string(i + 1);
        stage["name"] = stageName;
        children.push_back(stage);
        names.push_back(stageName);
    }
    // Three stages a level, to match the levels * 3 names above: 10 levels share 30 names.
    for (int l = 0; l < levels; ++l) amounts.push_back({{"amount", 3}});
    root["children"] = children;
    for (ordered_json& c : root["components"])
        if (c["type"] == "LevelManager") {
            c["m_levels"] = names;
            c["m_subLevels"] = amounts;
        }
    std::ofstream(dir / "prefabs/levels.json") << file.dump(1);
}

LevelSet::~LevelSet() {
    std::error_code ec;
    // remove_all deletes the links and not what they point to; the error code keeps a failure from
    // throwing out of the destructor.
    fs::remove_all(m_dir, ec);
}
