/*
 * Turns the stage assets into one id that depends on file names and contents. Compute gathers
 * paths, sorts them and feeds each readable file into a running digest. Id keeps the result per
 * folder string, so a later change on disk does not alter it while the program runs.
 */
#include "game/StageSet.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/Digest.h"
#include "platform/prefs/BoundedRead.h"

namespace fs = std::filesystem;

namespace {

// Looks, not flight: the windows, and the skins' models and meshes.
bool LeftOut(const std::string& relative) {
    // A match at position 0 only, so the folder must begin the path.
    for (const char* prefix : {"prefabs/ui/", "prefabs/skins/", "meshes/skins/"})
        if (relative.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string Compute(const std::string& assetsDir) {
    std::vector<std::string> files;
    for (const char* top : {"prefabs", "meshes"}) {
        std::error_code ec;
        const fs::path root = fs::path(assetsDir) / top;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // The path below the folder as the iterator built it: no look at
            // the disk for each file, as fs::relative takes.
            const std::string relative = (fs::path(top) / it->path().lexically_relative(root)).generic_string();
            if (!LeftOut(relative)) files.push_back(relative);
        }
    }
    files.push_back("settings/project.json");
    // Directory order is unspecified and the digest depends on order, so sorting gives equal
    // folders equal ids.
    std::sort(files.begin(), files.end());
    uint64_t digest = Digest::Start;
    bool any = false;
    for (const std::string& f : files) {
        std::string text, why;
        if (!ReadAtMost(assetsDir + "/" + f, 64u << 20, text, why)) continue;
        any = true;
        digest = Digest::Fnv64(f, digest);
        // The zero byte parts name from contents: "ab" with "c" differs from "a" with "bc". The
        // length 1 is needed, as a plain "\0" would read as empty.
        digest = Digest::Fnv64(std::string_view("\0", 1), digest);
        digest = Digest::Fnv64(text, digest);
    }
    return any ? Digest::Hex(digest) : "unknown";
}

}  // namespace

const std::string& StageSet::Id(const std::string& assetsDir) {
    static std::map<std::string, std::string> known;
    auto it = known.find(assetsDir);
    if (it == known.end()) it = known.emplace(assetsDir, Compute(assetsDir)).first;
    return it->second;
}
