#include "platform/prefs/Prefs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

Prefs::Prefs(std::string path, FileOps& ops) : m_path(std::move(path)), m_ops(ops) {}

static std::string DatedName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = path + ".broken-" + stamp;
    for (int i = 2; fs::exists(name); ++i) name = path + ".broken-" + stamp + "-" + std::to_string(i);
    return name;
}

void Prefs::Load() {
    m_values.clear();
    if (m_path.empty()) return;
    std::error_code ec;
    if (!fs::exists(m_path, ec)) return;  // a first start

    std::string reason;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) {
            reason = "not valid JSON";
        } else if (!j.is_object()) {
            reason = "not a JSON object";
        } else {
            for (const auto& [key, v] : j.items()) {
                if (v.is_number_integer())
                    m_values[key] = v.get<int>();
                else if (v.is_number_float())
                    m_values[key] = v.get<float>();
                else if (v.is_string())
                    m_values[key] = v.get<std::string>();
                else if (v.is_null())
                    // What a float that was not a number saves as: that key alone is lost.
                    std::fprintf(stderr, "prefs: %s: key \"%s\" holds no value; it reads as missing\n",
                                 m_path.c_str(), key.c_str());
                else {
                    reason = "key \"" + key + "\" holds a " + v.type_name();
                    break;
                }
            }
        }
    }
    if (reason.empty()) return;

    m_values.clear();
    m_movedAside = DatedName(m_path);
    if (m_ops.Rename(m_path, m_movedAside)) {
        std::fprintf(stderr, "prefs: %s could not be read (%s); moved it aside to %s and started on defaults\n",
                     m_path.c_str(), reason.c_str(), m_movedAside.c_str());
    } else {
        std::fprintf(stderr, "prefs: %s could not be read (%s) nor moved aside (%s); started on defaults\n",
                     m_path.c_str(), reason.c_str(), std::strerror(errno));
        m_movedAside.clear();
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
void Prefs::SetFloat(std::string_view key, float value) { m_values.insert_or_assign(std::string(key), value); }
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

    nlohmann::json j = nlohmann::json::object();
    for (const auto& entry : m_values) std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    const std::string text = j.dump(1, '\t') + "\n";

    const fs::path target(m_path);
    const std::string dir = target.parent_path().string();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    const std::string tmp = m_path + ".tmp";

    const int fd = m_ops.OpenForWrite(tmp);
    if (fd < 0) return Fail("create");
    if (!m_ops.Write(fd, text.data(), text.size())) {
        const int saved = errno;
        m_ops.Close(fd);
        std::remove(tmp.c_str());
        errno = saved;
        return Fail("write");
    }
    if (!m_ops.Flush(fd)) {
        const int saved = errno;
        m_ops.Close(fd);
        std::remove(tmp.c_str());
        errno = saved;
        return Fail("flush");
    }
    if (!m_ops.Close(fd)) {
        std::remove(tmp.c_str());
        return Fail("close");
    }
    if (!m_ops.Rename(tmp, m_path)) {
        const int saved = errno;
        std::remove(tmp.c_str());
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
