#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/FileOps.h"

// The preferences store: string keys with int, float and string values, kept
// as one JSON file. Every save is atomic and durable: a crash at any moment
// leaves the old store or the new one on disk, never a broken one.
class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty path keeps the store in memory only.
    explicit Prefs(std::string path, FileOps& ops = FileOps::System());

    // Reads the file. A file that cannot be read is moved aside under a dated
    // name and the store starts empty; that is said once on stderr.
    void Load();

    bool HasKey(std::string_view key) const;
    // A missing key, or one that holds another type, gives `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& def = std::string()) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store. On failure the old file stays whole, the values stay
    // in memory, false is returned and the failure is said once on stderr
    // (until a save succeeds again).
    bool Save();

    const std::string& Path() const { return m_path; }
    size_t Size() const { return m_values.size(); }
    // The name the last broken file was moved to, if any.
    const std::string& MovedAsideTo() const { return m_movedAside; }

private:
    bool Fail(const char* step);
    std::string m_path;
    FileOps& m_ops;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_failureReported = false;
    std::string m_movedAside;
};
