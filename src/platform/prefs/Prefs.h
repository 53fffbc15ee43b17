#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/FileOps.h"

class PrefsReader;

// The preferences store: string keys with int, float and string values, kept
// as one JSON file. Every save is atomic and durable: a crash or a power cut
// at any moment leaves the old store or the new one on disk, never a broken
// one.
//
// Reading keeps all it can (PrefsReader.h): a key whose value is not an int,
// a float or a text (or does not fit one, or is a text with damaged bytes) is
// dropped alone, with one line on stderr naming it. A file that does not read
// as a JSON object is moved aside under a dated name, and the keys its lines
// still hold are kept.
// A store that cannot be read (a folder, a FIFO, no permission) is left
// untouched: the game plays on defaults and does not save.
//
// One game at a time owns a data folder: the store holds a lock on
// "<path>.lock" from its first Load or Save on. A second game on the same
// folder reads the store and plays without saving (LockedOut()); it asks for
// the lock again at each Save and at each Poll, and once it has it, it takes
// the folder over:
//   - the file is as it read it: what it holds is saved;
//   - the other game saved since, and this one changed nothing: it takes up
//     the newer file and saves nothing;
//   - both changed it: the newer file stays the save, and what this one
//     holds is written beside it, as "<path>.unsaved-<date>", and said on
//     stderr; then it takes up the newer file. Keys are not merged one by
//     one: keys saved together (a level and its stage) would be paired across
//     the two games.
class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty path keeps the store in memory only.
    explicit Prefs(std::string path, FileOps& ops = FileOps::System());
    ~Prefs();
    Prefs(Prefs&& other) noexcept;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads the file (see above); what goes wrong is said once on stderr.
    void Load();

    bool HasKey(std::string_view key) const;
    // A missing key, or one that holds another type, gives `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& def = std::string()) const;
    void SetInt(std::string_view key, int value);
    // JSON has no infinity or NaN: such a value is refused, said once, and the key keeps what it had.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store. On failure the old file stays whole, the values stay
    // in memory, false is returned and the failure is said once on stderr
    // (until a save succeeds again). A store that does not save (see above)
    // returns false at once. Inside a transaction it only asks for the save.
    // A store that holds what its file already holds writes nothing: a start
    // or an exit that changed nothing costs no write and no disk flush.
    bool Save();

    // While locked out, asks for the lock again, at most every RetrySeconds
    // of `nowSeconds` (any steady clock), and takes the folder over as above.
    // Cheap when it has nothing to do, so it may be called every frame.
    void Poll(double nowSeconds);
    static constexpr double RetrySeconds = 2.0;

    // Changes that belong together, saved as one generation: while one is
    // open, Save() writes nothing (and answers whether this store saves at
    // all); the end of the outermost one writes what was asked, once. So a
    // crash at any moment leaves the store on disk as it was before or as it
    // is after, never between. An exception that leaves the outermost scope
    // puts the values back as they were and saves nothing.
    class Transaction {
    public:
        explicit Transaction(Prefs& prefs);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Ends it now; the save's result (true when none was asked, or when an outer one will write).
        bool Commit();

    private:
        Prefs* m_prefs;  // null once ended
        bool m_outermost;
        int m_exceptions;
        std::map<std::string, Value, std::less<>> m_before;
    };

    const std::string& Path() const { return m_path; }
    size_t Size() const { return m_values.size(); }
    // The name the last broken file was moved to, if any.
    const std::string& MovedAsideTo() const { return m_movedAside; }
    // False when this game plays without saving: another one owns the
    // folder, or the file could not be read.
    bool Saves() const { return m_saves; }
    // From now on this game keeps what it read and changes in memory only
    // (a replay plays on the player's settings and leaves the save as it was).
    void StopSaving() {
        m_stopped = true;
        m_saves = false;
    }
    // True while another game holds the folder's lock (and this one would save).
    bool LockedOut() const { return m_lockedOut && !m_stopped; }

private:
    using Values = std::map<std::string, Value, std::less<>>;
    void TakeLock();
    void TakeOver();
    bool ReadNow(Values& out);
    void Keep(const PrefsReader& read);
    std::string m_path;
    FileOps& m_ops;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_failureReported = false;
    bool m_saves = true;
    bool m_lockedOut = false;  // another game holds the folder's lock
    bool m_stopped = false;    // StopSaving: not even a freed folder is taken over
    int m_lockFd = -1;
    Values m_read;               // as Load read them, kept while locked out
    double m_nextRetry = 0.0;
    std::string m_movedAside;
    std::set<std::string, std::less<>> m_refusedFloats;  // keys told about once
    std::string m_onDisk;        // the file's text as this game last read or wrote it whole; empty when unknown
    int m_transactions = 0;     // open transactions
    bool m_savePending = false;  // a save asked inside them
};
