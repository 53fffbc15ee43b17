/*
 * Keeps settings in a sorted map and carries them between memory and one JSON file. Load takes the
 * lock, reads the file through PrefsReader and fills the map; getters and setters touch only the
 * map; Save encodes it and hands the text to ReplaceFile. Whether this copy may write is held in
 * m_lockedOut and m_saves, and a locked-out copy asks again through TakeOver. Load belongs first,
 * since it clears whatever was set before it.
 */
#include "platform/prefs/Prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/prefs/PrefsReader.h"
#include "platform/prefs/ReplaceFile.h"


namespace fs = std::filesystem;

Prefs::Prefs(std::string path, FileOps& ops) : m_path(std::move(path)), m_ops(ops) {}

Prefs::~Prefs() { m_ops.ReleaseLock(m_lockFd); }

Prefs::Prefs(Prefs&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_ops(other.m_ops),
      m_values(std::move(other.m_values)),
      m_failureReported(other.m_failureReported),
      m_saves(other.m_saves),
      m_lockedOut(other.m_lockedOut),
      m_lockFd(other.m_lockFd),
      m_read(std::move(other.m_read)),
      m_nextRetry(other.m_nextRetry),
      m_movedAside(std::move(other.m_movedAside)),
      m_refusedFloats(std::move(other.m_refusedFloats)),
      m_onDisk(std::move(other.m_onDisk)),
      m_transactions(other.m_transactions),
      m_savePending(other.m_savePending) {
    // The destructor of `other` still runs; with -1 it has no lock to release, so the lock passes
    // to this object without a gap.
    other.m_lockFd = -1;
}

// Equal values give equal text, because the JSON object is sorted by key; Load and Save compare
// texts on the strength of that. The one-tab indent puts each key on its own line, which
// PrefsReader::Salvage looks for. A float keeps its type on the way back: 2.0f is written as 2.0,
// not 2.
static std::string Encode(const std::map<std::string, Prefs::Value, std::less<>>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& entry : values) std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    // Text that is not UTF-8 is written with replacement characters rather than lost with the whole save.
    return j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Prefs::TakeLock() {
    if (m_lockFd >= 0 || m_path.empty()) return;
    m_lockFd = m_ops.TryLock(m_path + ".lock");
    if (m_lockFd >= 0) {
        m_lockedOut = false;
        return;
    }
    // errno must still be the one TryLock left, so nothing may be called in between. The second
    // test keeps the message to one per lockout.
    if (errno == EWOULDBLOCK && !m_lockedOut) {
        m_lockedOut = true;
        m_saves = false;
        std::fprintf(stderr,
                     "prefs: another copy of the game is using %s; this one plays without saving until that one closes\n",
                     m_path.c_str());
    }
    // A lock that cannot be made at all (a read-only folder) stops nothing: the saves will say what fails.
}

// Stricter than Load: a file that is not whole gives false and is neither salvaged nor moved. A
// missing file is an empty store and gives true. Damaged and repeated keys follow the same rule as
// in Keep, so the result can be compared with m_read.
bool Prefs::ReadNow(Values& out) {
    out.clear();
    const FileOps::Kind kind = m_ops.KindOf(m_path);
    if (kind == FileOps::Kind::Missing) return true;
    std::string text;
    PrefsReader reader;
    if (kind != FileOps::Kind::File || !m_ops.ReadAll(m_path, text) || !reader.Read(text)) return false;
    for (const auto& e : reader.Entries()) {
        if (e.why.empty())
            out[e.key] = e.value;
        else
            out.erase(e.key);
    }
    return true;
}

// Compares three states: m_read (the file when this copy loaded), `now` (the file today) and
// m_values. Say m_read has level 3. If `now` is still 3 and m_values has 4, the 4 stays and can be
// saved. If `now` has 5 and m_values 3, the 5 is taken up. If `now` has 5 and m_values 4, the 4
// goes to a file beside the store and the 5 is taken up.
void Prefs::TakeOver() {
    TakeLock();
    if (m_lockedOut) return;
    Values now;
    if (!ReadNow(now)) {
        m_saves = false;
        std::fprintf(stderr, "prefs: %s is free now but cannot be read; this copy still does not save\n", m_path.c_str());
        return;
    }
    if (now != m_read && m_values != m_read) {
        // Both copies changed it: the other one's save stays, this one's is kept beside it.
        const std::string aside = AsideName(m_path, ".unsaved-", m_ops);
        std::string why;
        // Only No stops the takeover; NotDurable still means the copy was written. This must come
        // before m_values is replaced below, as nothing else holds this copy's changes.
        if (ReplaceFile(aside, Encode(m_values), why, m_ops) == Replaced::No) {
            m_saves = false;
            std::fprintf(stderr,
                         "prefs: %s was saved by the other copy meanwhile, and this copy's progress could not be "
                         "written beside it (%s); this copy does not save\n",
                         m_path.c_str(), why.c_str());
            return;
        }
        std::fprintf(stderr,
                     "prefs: %s was saved by the other copy meanwhile; that save is kept, and this copy's progress "
                     "is in %s\n",
                     m_path.c_str(), aside.c_str());
    }
    if (now != m_read) m_values = std::move(now);
    m_read.clear();
    m_onDisk.clear();  // the other copy may have written it: the next save writes
    m_saves = true;
    m_failureReported = false;
    std::fprintf(stderr, "prefs: %s is free now; this copy saves there\n", m_path.c_str());
}

// An open transaction holds the retry back, since TakeOver may swap m_values in the middle of
// changes that belong together. The next time is set before the attempt, so a failed one waits as
// well: a try at 10.0 blocks further ones until 12.0.
void Prefs::Poll(double nowSeconds) {
    if (!m_lockedOut || m_stopped || m_transactions > 0 || nowSeconds < m_nextRetry) return;
    m_nextRetry = nowSeconds + RetrySeconds;
    TakeOver();
    if (!m_lockedOut && m_saves) Save();
}

void Prefs::Load() {
    m_values.clear();
    m_read.clear();
    m_movedAside.clear();
    m_onDisk.clear();
    if (m_path.empty()) return;
    TakeLock();
    m_saves = !m_lockedOut;

    const char* notReadable = nullptr;
    switch (m_ops.KindOf(m_path)) {
        case FileOps::Kind::Missing: return;  // a first start
        case FileOps::Kind::Folder: notReadable = "it is a folder, not a file"; break;
        case FileOps::Kind::Other: notReadable = "it is not a regular file"; break;
        case FileOps::Kind::File: break;
    }
    std::string text;
    if (!notReadable && !m_ops.ReadAll(m_path, text)) notReadable = std::strerror(errno);
    if (notReadable) {
        // Saving would replace what may still be the player's progress.
        std::fprintf(stderr, "prefs: %s cannot be read (%s); the game plays on defaults and does not save\n",
                     m_path.c_str(), notReadable);
        m_saves = false;
        return;
    }

    PrefsReader reader;
    if (reader.Read(text)) {
        Keep(reader);
        if (m_lockedOut) m_read = m_values;
        // Only a file that reads back to the very same text counts as saved:
        // dropped keys or another layout are written out at the next save.
        else if (Encode(m_values) == text) m_onDisk = std::move(text);
        return;
    }
    // Not whole: the file is kept aside as it is, and what its lines still hold is read.
    const std::string reason = reader.Error();
    reader.Salvage(text);
    m_movedAside = BrokenName(m_path, m_ops);
    const bool moved = m_ops.Rename(m_path, m_movedAside);
    const std::string kept = reader.Entries().empty() ? std::string("started on defaults")
                                                      : "kept the " + std::to_string(reader.Entries().size()) +
                                                            " keys it could read";
    if (moved) {
        std::fprintf(stderr, "prefs: %s could not be read (%s); moved it aside to %s and %s\n", m_path.c_str(),
                     reason.c_str(), m_movedAside.c_str(), kept.c_str());
    } else {
        std::fprintf(stderr, "prefs: %s could not be read (%s) nor moved aside (%s); %s\n", m_path.c_str(),
                     reason.c_str(), std::strerror(errno), kept.c_str());
        m_movedAside.clear();
    }
    Keep(reader);
    if (m_lockedOut) m_read = m_values;
}

// Entries come in file order. A key given first as 1 and then as null is stored and then erased,
// so an older value never stands in for a damaged later one.
void Prefs::Keep(const PrefsReader& read) {
    for (const auto& e : read.Entries()) {
        if (e.why.empty()) {
            m_values[e.key] = e.value;
            continue;
        }
        m_values.erase(e.key);  // a key given twice: the last one counts
        std::fprintf(stderr, "prefs: %s: key \"%s\" %s; it reads as missing\n", m_path.c_str(), e.key.c_str(), e.why.c_str());
    }
}

bool Prefs::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

// Null for a missing key and for one of another type; nothing is converted, so a 2 written by hand
// in the file is an int and GetFloat answers its default. The pointer goes into the map and holds
// only until that key is erased or assigned.
template <class T>
static const T* Lookup(const std::map<std::string, Prefs::Value, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::GetInt(std::string_view key, int def) const {
    const int* v = Lookup<int>(m_values, key);
    return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
    const float* v = Lookup<float>(m_values, key);
    return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, const std::string& def) const {
    const std::string* v = Lookup<std::string>(m_values, key);
    return v ? *v : def;
}

void Prefs::SetInt(std::string_view key, int value) { m_values.insert_or_assign(std::string(key), value); }

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // Written out it would become null and the key would vanish at the next start.
        if (m_refusedFloats.emplace(key).second)
            std::fprintf(stderr, "prefs: key \"%.*s\": %g cannot be stored; the key keeps its value\n",
                         static_cast<int>(key.size()), key.data(), static_cast<double>(value));
        return;
    }
    m_values.insert_or_assign(std::string(key), value);
}

void Prefs::SetString(std::string_view key, std::string value) {
    m_values.insert_or_assign(std::string(key), std::move(value));
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
}

void Prefs::DeleteAll() { m_values.clear(); }

bool Prefs::Save() {
    if (m_path.empty()) return true;
    if (m_stopped) return false;
    if (m_transactions > 0) {
        TakeLock();
        m_savePending = true;
        return m_saves;
    }
    // TakeOver may replace m_values with the other copy's newer save, so the text is encoded only
    // after this.
    if (m_lockedOut)
        TakeOver();
    else
        TakeLock();
    if (!m_saves) return false;  // already said

    std::string text = Encode(m_values);
    if (!m_onDisk.empty() && text == m_onDisk) {
        m_failureReported = false;
        return true;
    }

    // Through a symbolic link: the link stays, its target is replaced.
    const std::string target = m_ops.WriteTarget(m_path);
    const std::string dir = fs::path(target).parent_path().string();
    if (!dir.empty()) m_ops.MakeFolders(dir);
    std::string why;
    const Replaced done = ReplaceFile(target, text, why, m_ops);
    // NotDurable goes the way of a failure: m_onDisk is emptied, so the next Save writes again
    // even if no value has changed.
    if (done == Replaced::Yes) {
        m_failureReported = false;
        m_onDisk = std::move(text);
        return true;
    }
    m_onDisk.clear();  // a failed replace may have left either file: write again next time
    if (!m_failureReported) {
        if (done == Replaced::NotDurable)
            std::fprintf(stderr, "prefs: saved %s but %s; it may not survive a power cut\n", m_path.c_str(), why.c_str());
        else
            std::fprintf(stderr, "prefs: could not save %s (%s); the old file is kept and the next save tries again\n",
                         m_path.c_str(), why.c_str());
    }
    m_failureReported = true;
    return false;
}

Prefs::Transaction::Transaction(Prefs& prefs)
    : m_prefs(&prefs), m_outermost(prefs.m_transactions == 0), m_exceptions(std::uncaught_exceptions()) {
    if (m_outermost) m_before = prefs.m_values;
    ++prefs.m_transactions;
}

Prefs::Transaction::~Transaction() {
    if (!m_prefs) return;
    // An inner transaction left by an exception only lowers the depth. If the exception is caught
    // before it leaves the outermost one, the inner changes stay.
    if (std::uncaught_exceptions() > m_exceptions) {
        --m_prefs->m_transactions;
        if (m_outermost) {
            m_prefs->m_values = std::move(m_before);
            m_prefs->m_savePending = false;
        }
        return;
    }
    Commit();
}

bool Prefs::Transaction::Commit() {
    if (!m_prefs) return true;
    Prefs& p = *m_prefs;
    // Cleared first, so a second Commit or the destructor does nothing; an exception after Commit
    // therefore rolls nothing back. The depth must drop before Save, which would otherwise only
    // note the request again. With two open, the inner end goes from 2 to 1 and returns true, and
    // the outer goes to 0 and writes once.
    m_prefs = nullptr;
    --p.m_transactions;
    if (!m_outermost || !p.m_savePending) return true;
    p.m_savePending = false;
    return p.Save();
}
