/*
 * Holds one process-wide settings object, filled from a JSON file on the first Get or put in
 * directly by Set. Load starts from the defaults and overwrites just the values that are present
 * and of the right kind, using one SectionReader per section. Get returns a reference to the
 * shared object, so a later Load or Set shows through references already held.
 */
#include "platform/services/ServiceSettings.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"

namespace {

struct Stored {
    ServiceSettings values;
    bool loaded = false;
};

// A function-local static is built on first call, so it is ready even if another static's
// constructor asks for settings.
Stored& State() {
    static Stored s;
    return s;
}

// Reads one value of a section; a value of another kind is named and left alone.
class SectionReader {
public:
    // A section that is absent leaves m_json null, and its reads then do nothing, without a
    // message. `file` is kept by reference and must outlive the reader.
    SectionReader(const nlohmann::json& root, const char* section, const std::string& file)
        : m_file(file), m_section(section) {
        auto it = root.find(section);
        if (it == root.end()) return;
        if (it->is_object())
            m_json = &*it;
        else
            Complain(section, "not an object");
    }
    void Read(const char* key, bool& out) { Take(key, out, [](const nlohmann::json& j) { return j.is_boolean(); }); }
    void Read(const char* key, std::string& out) { Take(key, out, [](const nlohmann::json& j) { return j.is_string(); }); }
    // Accepts whole numbers too, so 5 reads as 5.0, while the int overload below refuses 5.5
    // instead of cutting it to 5.
    void Read(const char* key, float& out) { Take(key, out, [](const nlohmann::json& j) { return j.is_number(); }); }
    void Read(const char* key, int& out) {
        Take(key, out, [](const nlohmann::json& j) { return j.is_number_integer(); });
    }
    void Read(const char* key, size_t& out) {
        // A negative number fails this check; converted to size_t it would wrap to a huge limit.
        Take(key, out, [](const nlohmann::json& j) { return j.is_number_unsigned(); });
    }

private:
    template <class T, class Check>
    void Take(const char* key, T& out, Check check) {
        if (!m_json) return;
        auto it = m_json->find(key);
        if (it == m_json->end()) return;
        // With "batchSize": "20" the string fails the int check, "analytics.batchSize" is named on
        // stderr and the default 20 stays.
        if (check(*it))
            out = it->get<T>();
        else
            Complain((m_section + "." + key).c_str(), "of the wrong kind");
    }
    void Complain(const char* what, const char* why) {
        std::fprintf(stderr, "%s: \"%s\" is %s; its default serves\n", m_file.c_str(), what, why);
    }
    const nlohmann::json* m_json = nullptr;
    const std::string& m_file;
    std::string m_section;
};

}  // namespace

const ServiceSettings& ServiceSettings::Get() {
    Stored& s = State();
    if (!s.loaded) {
        const std::string relative = "settings/services.json";
        // Without an engine the path comes from the assets folder set at build time.
        Load(Engine::Exists() ? Engine::Get().AssetPath(relative) : std::string(UPDRAFT_ASSETS_DIR) + "/" + relative);
    }
    return s.values;
}

void ServiceSettings::Load(const std::string& file) {
    Stored& s = State();
    // Set before parsing, so a broken file is reported once and not read again at every Get.
    s.loaded = true;
    // Clears what an earlier file or Set left, so a key absent from this file gets its default,
    // not the old value.
    s.values = ServiceSettings{};
    nlohmann::json j;
    try {
        j = ParseJsonFile(file);
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s; the services keep their defaults\n", e.what());
        return;
    }
    if (!j.is_object()) {
        std::fprintf(stderr, "%s: not a JSON object; the services keep their defaults\n", file.c_str());
        return;
    }
    ServiceSettings& v = s.values;
    SectionReader a(j, "analytics", file);
    a.Read("enabled", v.analytics.enabled);
    a.Read("collectorUrl", v.analytics.collectorUrl);
    a.Read("batchSize", v.analytics.batchSize);
    a.Read("queueLimit", v.analytics.queueLimit);
    a.Read("flushSeconds", v.analytics.flushSeconds);
    SectionReader r(j, "remoteSettings", file);
    r.Read("url", v.remoteSettings.url);
    r.Read("connectTimeoutSeconds", v.remoteSettings.connectTimeoutSeconds);
    r.Read("timeoutSeconds", v.remoteSettings.timeoutSeconds);
    r.Read("maxBytes", v.remoteSettings.maxBytes);
    SectionReader n(j, "adNetwork", file);
    n.Read("initSeconds", v.adNetwork.initSeconds);
    n.Read("loadSeconds", v.adNetwork.loadSeconds);
    n.Read("fillRate", v.adNetwork.fillRate);
    n.Read("noFillCode", v.adNetwork.noFillCode);
    n.Read("video", v.adNetwork.video);
    n.Read("videoSeconds", v.adNetwork.videoSeconds);
    n.Read("closeAfterSeconds", v.adNetwork.closeAfterSeconds);
}

void ServiceSettings::Set(const ServiceSettings& settings) {
    State().values = settings;
    // Marks the values as loaded; otherwise the next Get would read the file over them.
    State().loaded = true;
}

// The old values stay in place until the next Get, which replaces them through Load.
void ServiceSettings::Reset() { State().loaded = false; }
