#include "platform/prefs/Prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/prefs/ReplaceFile.h"


namespace fs = std::filesystem;

namespace {

// nlohmann ends the whole parse at a number too large for a double, so such a
// number becomes a text marked by a leading NUL (which the game never stores),
// and only its key is dropped.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

std::string MarkHugeNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && !(c >= '0' && c <= '9')) {
            out += c;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        const std::string token = text.substr(i, end - i);
        char* stop = nullptr;
        const double d = std::strtod(token.c_str(), &stop);
        const bool whole = stop == token.c_str() + token.size();
        out += (whole && std::isinf(d)) ? "\"\\u0000" + token + "\"" : token;
        i = end - 1;
    }
    return out;
}

bool IsHugeNumberMark(const std::string& s) { return !s.empty() && s[0] == '\0'; }

// Reads the top level of the store without building what is nested: a
// nested value only has to be told apart, however deep it goes.
class TopLevelReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<std::pair<std::string, nlohmann::json>> values;
    std::string error;

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool v) override { return Scalar(v); }
    bool number_integer(number_integer_t v) override { return Scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
    bool string(string_t& v) override { return Scalar(std::move(v)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
    bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (m_depth == 1) m_key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        error = e.id == 406 ? "number " + token + " out of range" : std::string("not valid JSON: ") + e.what();
        return false;
    }

private:
    bool Scalar(nlohmann::json v) {
        if (m_depth == 0) return NotAnObject();
        if (m_depth == 1) values.emplace_back(m_key, std::move(v));
        return true;
    }
    bool Open(nlohmann::json empty) {
        if (m_depth == 0 && !empty.is_object()) return NotAnObject();
        if (m_depth == 1) values.emplace_back(m_key, std::move(empty));  // its type is all that is kept
        ++m_depth;
        return true;
    }
    bool Close() {
        --m_depth;
        return true;
    }
    bool NotAnObject() {
        error = "not a JSON object";
        return false;
    }
    int m_depth = 0;
    std::string m_key;
};

}  // namespace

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
      m_movedAside(std::move(other.m_movedAside)),
      m_refusedFloats(std::move(other.m_refusedFloats)) {
    other.m_lockFd = -1;
}

void Prefs::TakeLock() {
    if (m_lockFd >= 0 || m_lockedOut || m_path.empty()) return;
    m_lockFd = m_ops.TryLock(m_path + ".lock");
    if (m_lockFd < 0 && errno == EWOULDBLOCK) {
        m_lockedOut = true;
        m_saves = false;
        std::fprintf(stderr, "prefs: another copy of the game is using %s; this one plays without saving\n",
                     m_path.c_str());
    }
    // A lock that cannot be made at all (a read-only folder) stops nothing: the saves will say what fails.
}

void Prefs::Load() {
    m_values.clear();
    m_movedAside.clear();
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

    TopLevelReader reader;
    const std::string marked = MarkHugeNumbers(text);
    nlohmann::json::sax_parse(marked, &reader);
    if (reader.error.empty()) {
        ReadValues(reader.values);
        return;
    }
    const std::string& reason = reader.error;
    m_movedAside = BrokenName(m_path, m_ops);
    if (m_ops.Rename(m_path, m_movedAside)) {
        std::fprintf(stderr, "prefs: %s could not be read (%s); moved it aside to %s and started on defaults\n",
                     m_path.c_str(), reason.c_str(), m_movedAside.c_str());
    } else {
        std::fprintf(stderr, "prefs: %s could not be read (%s) nor moved aside (%s); started on defaults\n",
                     m_path.c_str(), reason.c_str(), std::strerror(errno));
        m_movedAside.clear();
    }
}

void Prefs::ReadValues(const std::vector<std::pair<std::string, nlohmann::json>>& values) {
    for (const auto& [key, v] : values) {
        std::string why;
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
                m_values[key] = static_cast<int>(v.get<uint64_t>());
                continue;
            }
            why = "holds " + v.dump() + ", out of range for an int";
        } else if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
                m_values[key] = static_cast<int>(i);
                continue;
            }
            why = "holds " + v.dump() + ", out of range for an int";
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::fabs(d) <= std::numeric_limits<float>::max()) {
                m_values[key] = static_cast<float>(d);
                continue;
            }
            why = "holds " + v.dump() + ", out of range for a float";
        } else if (v.is_string() && IsHugeNumberMark(v.get_ref<const std::string&>())) {
            why = "holds " + v.get<std::string>().substr(1) + ", out of range for a float";
        } else if (v.is_string()) {
            m_values[key] = v.get<std::string>();
            continue;
        } else if (v.is_null()) {
            why = "holds no value";
        } else {
            why = std::string("holds a ") + v.type_name() + ", not a number or a text";
        }
        m_values.erase(key);  // a key given twice: the last one counts
        std::fprintf(stderr, "prefs: %s: key \"%s\" %s; it reads as missing\n", m_path.c_str(), key.c_str(), why.c_str());
    }
}

bool Prefs::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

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

bool Prefs::Fail(const char* step) {
    if (!m_failureReported) {
        std::fprintf(stderr, "prefs: could not save %s (%s: %s); the old file is kept and the next save tries again\n",
                     m_path.c_str(), step, std::strerror(errno));
        m_failureReported = true;
    }
    return false;
}

bool Prefs::Save() {
    if (m_path.empty()) return true;
    TakeLock();
    if (!m_saves) return false;  // already said

    nlohmann::json j = nlohmann::json::object();
    for (const auto& entry : m_values) std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    // Text that is not UTF-8 is written with replacement characters rather than lost with the whole save.
    const std::string text = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    // Through a symbolic link: the link stays, its target is replaced.
    const std::string target = m_ops.WriteTarget(m_path);
    const std::string dir = fs::path(target).parent_path().string();
    if (!dir.empty()) m_ops.MakeFolders(dir);
    const std::string tmp = target + ".tmp";

    const int fd = m_ops.OpenForWrite(tmp);
    if (fd < 0) return Fail("create");
    if (!m_ops.Write(fd, text.data(), text.size())) {
        const int saved = errno;
        m_ops.Close(fd);
        m_ops.Remove(tmp);
        errno = saved;
        return Fail("write");
    }
    if (!m_ops.Flush(fd)) {
        const int saved = errno;
        m_ops.Close(fd);
        m_ops.Remove(tmp);
        errno = saved;
        return Fail("flush");
    }
    if (!m_ops.Close(fd)) {
        const int saved = errno;
        m_ops.Remove(tmp);
        errno = saved;
        return Fail("close");
    }
    if (!m_ops.Rename(tmp, target)) {
        const int saved = errno;
        m_ops.Remove(tmp);
        errno = saved;
        return Fail("rename");
    }
    // The rename is only durable once the directory is on disk too.
    if (!m_ops.SyncDirectory(dir)) {
        if (!m_failureReported)
            std::fprintf(stderr, "prefs: saved %s but could not sync its folder (%s); it may not survive a power cut\n",
                         m_path.c_str(), std::strerror(errno));
        m_failureReported = true;
        return false;
    }
    m_failureReported = false;
    return true;
}
