#pragma once
#include <optional>
#include <string>

#include "game/GhostTrack.h"
#include "game/Replay.h"
#include "platform/prefs/FileOps.h"

// The best finished run of each stage, kept as a replay in a folder of the
// data folder (best-runs/<stage object>.replay) with the track its ghost
// flies (<stage object>.ghost, bound to the replay by its checksum), each
// written as the save is: atomically and durably, so a crash leaves the old
// best or the new one, and a ghost that is not the best run's is not shown.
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
    // Whether a run of the stage object is kept at all (loadable or not).
    bool Holds(const std::string& object) const;
    // The track of the kept run's ghost, when both load and belong together.
    std::optional<GhostTrack> GetGhost(const std::string& object, const std::string& game, const std::string& stages);
    // Keeps `run` (and its ghost's track, if any) when it finished its stage
    // and beats the kept one; true when the run was written.
    bool Offer(const Replay& run, const GhostTrack& track = GhostTrack());
    // Better: more rings, then more crystals (times the finish box), then sooner.
    static bool Better(const Replay& a, const Replay& b);
    const std::string& Folder() const { return m_folder; }

private:
    std::string PathOf(const std::string& object, const char* suffix = ".replay") const;
    bool Read(const std::string& path, size_t maxBytes, std::string& text);
    bool Keep(const std::string& path, const std::string& text, const std::string& what);
    std::optional<Replay> Load(const std::string& object);
    void SetAside(const std::string& path, const std::string& why);
    size_t TotalBytesBut(const std::string& path) const;

    std::string m_folder;
    FileOps& m_ops;
    bool m_fullSaid = false;
};
