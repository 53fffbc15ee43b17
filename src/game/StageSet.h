#pragma once
#include <string>

// What makes the stages fly as they do, as one digest: the project settings
// (physics step, gravity, layers) and every prefab and mesh of the game but
// the windows' and the skins' looks. A replay carries it, so that one made
// on other stages is refused rather than flown into their rocks.
class StageSet {
public:
    // The digest of the assets in `assetsDir` (16 hexadecimal digits), worked
    // out once per folder; "unknown" when no file is there.
    static const std::string& Id(const std::string& assetsDir);
};
