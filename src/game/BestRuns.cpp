/*
 * Stores one best run for each stage object as text files and decides which run stays. Offer
 * compares a new run with the kept one, checks the size bounds and writes the replay before the
 * ghost. Get and GetGhost read them back through Load and Read, which move a file that does not
 * load aside, so even a read can rename files. PathOf checks the object's name and gives an empty
 * path for a bad one, which its callers treat as no file.
 */
#include "game/BestRuns.h"

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "platform/app/DebugLog.h"
#include "platform/prefs/BoundedRead.h"
#include "platform/prefs/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {


// A stage object's name as a file name: letters, digits, _ and - only.
bool FileNameOk(const std::string& object) {
    // The name goes straight into a path, so a slash or a dot in it could lead out of the folder
    // or change the suffix.
    if (object.empty() || object.size() > 64) return false;
    for (char c : object)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

void Say(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    DebugLog::Write(line);
}

}  // namespace

BestRuns::BestRuns(std::string folder, FileOps& ops) : m_folder(std::move(folder)), m_ops(ops) {}

std::string BestRuns::PathOf(const std::string& object, const char* suffix) const {
    return FileNameOk(object) ? m_folder + "/" + object + suffix : std::string();
}

bool BestRuns::Better(const Replay& a, const Replay& b) {
    // Tuples compare from left to right, so 5 rings without gems beat 4 rings with many. The step
    // is negated to make the sooner finish the greater one. Equal runs are not better, so the kept
    // one stays.
    auto score = [](const Replay& r) { return std::make_tuple(r.rings, r.gems * r.multiplier, r.gems, -r.outcomeStep); };
    return score(a) > score(b);
}

void BestRuns::SetAside(const std::string& path, const std::string& why) {
    const std::string aside = BrokenName(path, m_ops);
    if (m_ops.Rename(path, aside))
        Say("best runs: " + path + " does not load (" + why + "); moved it aside to " + aside);
    else
        Say("best runs: " + path + " does not load (" + why + ") and cannot be moved aside; it is left alone");
}

// A file's text; false when there is none or it did not read (then set aside).
bool BestRuns::Read(const std::string& path, size_t maxBytes, std::string& text) {
    // A stage without a best run yet is a usual case, so a missing file is not reported.
    if (path.empty() || m_ops.KindOf(path) == FileOps::Kind::Missing) return false;
    std::string why;
    if (ReadAtMost(path, maxBytes, text, why)) return true;
    SetAside(path, why);
    return false;
}

bool BestRuns::Holds(const std::string& object) const {
    const std::string path = PathOf(object);
    return !path.empty() && m_ops.KindOf(path) != FileOps::Kind::Missing;
}

std::optional<Replay> BestRuns::Load(const std::string& object) {
    const std::string path = PathOf(object);
    std::string text, why;
    if (!Read(path, Replay::MaxBytes, text)) return std::nullopt;
    Replay r;
    // The name inside has to match too, or a file copied under another stage's name would pass as
    // that stage's best.
    if (why = r.Parse(text); !why.empty() || r.object != object) {
        SetAside(path, why.empty() ? "it holds the run of " + r.object : why);
        return std::nullopt;
    }
    return r;
}

std::optional<Replay> BestRuns::Get(const std::string& object, const std::string& game, const std::string& stages) {
    std::optional<Replay> r = Load(object);
    // One from another version or stage set is no use here, but not damaged: the next best replaces it.
    if (r && !r->CheckFor(game, stages).empty()) return std::nullopt;
    return r;
}

std::optional<GhostTrack> BestRuns::GetGhost(const std::string& object, const std::string& game, const std::string& stages) {
    const std::optional<Replay> run = Get(object, game, stages);
    const std::string path = PathOf(object, ".ghost");
    std::string text;
    // The run is checked first: when none plays here, the ghost file is not read and so not set
    // aside either.
    if (!run || !Read(path, GhostTrack::MaxBytes, text)) return std::nullopt;
    GhostTrack track;
    if (const std::string why = track.Parse(text); !why.empty()) {
        SetAside(path, why);
        return std::nullopt;
    }
    // Left from an earlier best run (a crash between the two writes): no ghost until the next.
    if (track.replay != run->Checksum()) return std::nullopt;
    return track;
}

bool BestRuns::Keep(const std::string& path, const std::string& text, const std::string& what) {
    std::string why;
    const Replaced done = ReplaceFile(path, text, why, m_ops);
    // A replacement that is not durable is reported but still counts as kept; just a file that was
    // not replaced gives false.
    if (done != Replaced::Yes)
        Say("best runs: " + std::string(done == Replaced::No ? "cannot keep" : "kept, but not durably,") + " the " + what + ": " + why);
    return done != Replaced::No;
}

size_t BestRuns::TotalBytesBut(const std::string& path) const {
    size_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // The stage's own files are left out by their common stem, as Offer adds the sizes of the
        // new texts itself.
        if ((p.extension() != ".replay" && p.extension() != ".ghost") || p.stem().string() == fs::path(path).stem().string()) continue;
        const auto size = it->file_size(ec);
        if (!ec) total += static_cast<size_t>(size);
        // A size that cannot be read counts as nothing, and the scan goes on.
        ec.clear();
    }
    return total;
}

bool BestRuns::Offer(const Replay& run, const GhostTrack& track) {
    if (!Replay::Finished(run.outcome)) return false;
    const std::string path = PathOf(run.object);
    if (path.empty()) return false;
    const std::optional<Replay> kept = Load(run.object);
    // A kept run from another version or stage set does not have to be beaten; any finished run
    // may take its place.
    if (kept && kept->CheckFor(run.game, run.stages).empty() && !Better(run, *kept)) return false;
    const std::string text = run.Write();
    const std::string ghost = track.samples.empty() ? std::string() : track.Write();
    if (text.size() > Replay::MaxBytes || ghost.size() > GhostTrack::MaxBytes) return false;
    // With 1,000,000 bytes held by other stages, new texts of 48,576 bytes just fit, and one byte
    // more does not.
    if (TotalBytesBut(path) + text.size() + ghost.size() > MaxTotalBytes) {
        if (!m_fullSaid) Say("best runs: " + m_folder + " holds " + std::to_string(MaxTotalBytes) + " bytes already; this run is not kept");
        m_fullSaid = true;
        return false;
    }
    m_ops.MakeFolders(m_folder);
    // The replay goes first: if the ghost then fails, the old ghost's checksum does not match the
    // new run and GetGhost shows none. The result stays true, since the run itself was written.
    if (!Keep(path, text, "run of " + run.object)) return false;
    if (!ghost.empty()) Keep(PathOf(run.object, ".ghost"), ghost, "ghost of " + run.object);
    return true;
}
