/*
 * Keeps one JSON object of settings and answers typed lookups from it, with the caller's default
 * behind every lookup. Creation loads the cached copy and then starts a fetch. OnUpdate drives the
 * rest: it tells a completion that is due, collects the result of the disk write and lets the
 * fetcher deliver. An answer goes through Take, which replaces the values and starts the write
 * only if the body is a JSON object; every path through Take ends in Complete, which calls the
 * listeners.
 */
#include "platform/services/RemoteConfig.h"

#include <chrono>
#include <cmath>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/services/HttpFetch.h"
#include "platform/prefs/ReplaceFile.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonText.h"
#include "platform/services/ServiceSettings.h"

namespace {
constexpr const char* kCacheFile = "remote_settings.json";
void Say(const std::string& what) { DebugLog::Write("RemoteSettings: " + what); }

}  // namespace

RemoteConfig& RemoteConfig::Instance() {
    if (!_instance) {
        Scene& scene = Engine::Get().GetScene();
        Node* node = scene.CreateNode("[RemoteConfig]");
        scene.KeepOnReload(node);
        _instance = node->AddComponent<RemoteConfig>();
    }
    return *_instance;
}

// Success is an empty `why`, and both callers test that rather than the returned value. Valid JSON
// of another type fails too: "[1, 2]" gives "found array".
nlohmann::json RemoteConfig::ReadDocument(const std::string& text, std::string& why) {
    why.clear();
    try {
        nlohmann::json doc = ParseJsonText(text, "settings");
        if (doc.is_object()) return doc;
        why = std::string("found ") + doc.type_name();
    } catch (const DataError& e) {
        why = e.what();
        // Drops ten characters, the length of "settings: ", since the callers put their own words
        // in front.
        why.erase(0, std::string("settings: ").size());
    }
    return nullptr;
}

RemoteConfig::RemoteConfig() = default;
RemoteConfig::~RemoteConfig() {
    if (m_keeping.valid()) m_keeping.wait();  // the file is whole before the game ends
}

// The cache comes first so that the fetched document is compared with the cached values, not with
// an empty object.
void RemoteConfig::OnCreate() {
    LoadCache();
    Fetch();
}

// Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
int RemoteConfig::AddCompletedListener(CompletedListener listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void RemoteConfig::RemoveCompletedListener(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

// The pointer leads into m_values and dies when LoadCache or Take replaces the document, so the
// getters copy the value out at once.
const nlohmann::json* RemoteConfig::Find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &*it;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    // An unsigned value above LLONG_MAX would turn negative when read as signed:
    // 18446744073709551615 would become -1 and pass as an int. Capped at LLONG_MAX, it fails the
    // range test below and gives the default, as 3000000000 does.
    const long long n = v->is_number_unsigned() && v->get<unsigned long long>() > LLONG_MAX ? LLONG_MAX : v->get<long long>();
    return n < INT_MIN || n > INT_MAX ? defaultValue : static_cast<int>(n);
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    const double d = v->get<double>();
    // The bound lies just under the largest float, so 1e39 gives the default instead of an
    // overflowing cast. Whole numbers are accepted here: 3 reads as 3.0.
    return std::isfinite(d) && std::fabs(d) <= 3.4e38 ? static_cast<float>(d) : defaultValue;
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string RemoteConfig::GetString(std::string_view key, const std::string& defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

std::string RemoteConfig::CachePath() const { return Engine::Get().DataPath(kCacheFile); }

void RemoteConfig::LoadCache() {
    const std::string path = CachePath();
    if (path.empty() || !std::filesystem::exists(path)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    nlohmann::json doc = ReadDocument(text.str(), why);
    if (!why.empty()) {
        Say(std::string("the kept ") + kCacheFile + " cannot be read (" + why + "); the defaults serve");
        return;
    }
    m_values = std::move(doc);
    m_source = "cached";
}

void RemoteConfig::Fetch() {
    if ((m_fetch && m_fetch->Pending()) || m_due) return;
    const ServiceSettings::RemoteSettings& s = ServiceSettings::Get().remoteSettings;
    if (s.url.empty()) {
        // Completion waits for the next OnUpdate, so a listener added right after Instance() still
        // hears it. Until then m_due also turns away another Fetch.
        m_due = Completion{false, false, 0};
        return;
    }
    HttpRequest r;
    r.url = s.url;
    r.connectTimeoutSeconds = s.connectTimeoutSeconds;
    r.timeoutSeconds = s.timeoutSeconds;
    r.maxBytes = s.maxBytes;
    if (!m_fetch) m_fetch = HttpFetch::Create();
    m_fetch->Send(r, [this](const HttpResponse& answer) { Take(answer); });
}

void RemoteConfig::OnUpdate() {
    if (m_due) {
        const Completion c = *m_due;
        // Cleared before the listeners run, because one of them may call Fetch, which returns at
        // once while m_due is set.
        m_due.reset();
        Complete(c);
    }
    // A zero wait only polls, so an unfinished write does not hold up the frame. get() leaves the
    // future invalid, so each result is reported once.
    if (m_keeping.valid() && m_keeping.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const std::string why = m_keeping.get();
        if (!why.empty()) Say("cannot keep the fetched values: " + why);
    }
    if (m_fetch) m_fetch->Deliver();
}

// The failure exits leave m_values and m_source as they were. A 503 is passed on as 503, but a 200
// whose body is "[]" is reported as 0.
void RemoteConfig::Take(const HttpResponse& result) {
    if (!result.error.empty()) {
        Say("fetch failed: " + result.error + "; the " + m_source + " values serve");
        Complete({false, false, 0});
        return;
    }
    if (result.status != 200) {
        Say("the server answered " + std::to_string(result.status) + "; the " + m_source + " values serve");
        Complete({false, false, result.status});
        return;
    }
    std::string why;
    nlohmann::json doc = ReadDocument(result.body, why);
    if (!why.empty()) {
        Say("the answer is not a JSON object (" + why + "); the " + m_source + " values serve");
        Complete({false, false, 0});
        return;
    }
    // Compared before the move overwrites the old values. A fetch that matches the cache completes
    // as (true, false, 200).
    const bool changed = doc != m_values;
    m_values = std::move(doc);
    m_source = "fetched";
    Keep();
    Complete({true, changed, 200});
}

void RemoteConfig::Keep() {
    const std::string path = CachePath();
    if (path.empty()) return;
    // Waiting keeps the writes in order, so an older document cannot land on top of a newer one.
    if (m_keeping.valid()) m_keeping.wait();  // an earlier document is still on its way
    // The path and the dumped text are made here and owned by the task, so the other thread never
    // touches m_values.
    m_keeping = std::async(std::launch::async, [path, text = m_values.dump()] {
        std::string why;
        ReplaceFile(path, text, why);
        return why;
    });
}

void RemoteConfig::Complete(Completion c) {
    // With the copy, a listener removed during this round is still called in it, and one added is
    // first called at the next completion.
    const auto listeners = m_listeners;  // a listener may add or remove listeners
    for (const auto& [id, fn] : listeners) fn(c.fromServer, c.changed, c.response);
}
