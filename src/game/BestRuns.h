#pragma once
#include <optional>
#include <string>

#include "game/Replay.h"
#include "platform/prefs/FileOps.h"

// The best finished run of each stage, kept as a replay in a folder of the
// data folder (best-runs/<stage object>.replay) and written as the save is:
// atomically and durably, so a crash leaves the old best or the new one.
// Bounded: one file a stage, each at most Replay::MaxBytes, and at most
// MaxTotalBytes in all (a new stage's run past that is not kept, said once).
// A file that does not load is moved aside as <name>.broken-<date>, with one
// line naming it. Nothing here ever touches the save.
class BestRuns {
public:
    static constexpr size_t MaxTotalBytes = 1024 * 1024;

    explicit BestRuns(std::string folder, FileOps& ops = FileOps::System());

    // The kept run of a stage object, when one loads and this game (version,
    // stage set) can play it.
    std::optional<Replay> Get(const std::string& object, const std::string& game, const std::string& stages);
    // Keeps `run` when it finished its stage and beats the kept one; true when it was written.
    bool Offer(const Replay& run);
    // Better: more rings, then more crystals (times the finish box), then sooner.
    static bool Better(const Replay& a, const Replay& b);
    const std::string& Folder() const { return m_folder; }

private:
    std::string PathOf(const std::string& object) const;
    std::optional<Replay> Load(const std::string& object);
    void SetAside(const std::string& path, const std::string& why);
    size_t TotalBytesBut(const std::string& path) const;

    std::string m_folder;
    FileOps& m_ops;
    bool m_fullSaid = false;
};
