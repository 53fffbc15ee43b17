#pragma once
#include <string>

// The game's assets with a row of `levels` levels of three stages, for the
// benchmarks only: a folder of links to the shipped assets but for the
// stage row (prefabs/levels.json), written the way the shipped row is,
// its stages taken from the shipped ones in turn. Removed with the object.
class LevelSet {
public:
    LevelSet(const std::string& shippedAssets, int levels);
    ~LevelSet();
    LevelSet(const LevelSet&) = delete;
    LevelSet& operator=(const LevelSet&) = delete;
    const std::string& Dir() const { return m_dir; }
    int Levels() const { return m_levels; }

private:
    std::string m_dir;
    int m_levels;
};
