#pragma once
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class HttpFetch;

// The remote configuration service: named values (int, float, bool, string)
// from one JSON object that a server serves at the settings' address.
//
// It lives on a node of its own, kept across scene reloads, made on first
// use. At creation it takes the document kept from the last good fetch
// (remote_settings.json in the data folder) and starts a fetch in the
// background. Readers get, for each key, the fetched value once a fetch has
// brought one, else the kept one, else the default they pass; a value of
// another kind also gives their default. Every fetch ends with one
// completion, told to the listeners on the main thread in a later frame:
//   (updated from server, settings changed, response)
// response: the server's HTTP status (200 only when its document was taken),
// or 0 when no usable answer came (no address set, refused address, network
// failure, timeout, a document too large or not a JSON object). The fetched
// document goes to disk on a thread of its own, so no frame waits for it either.
class RemoteConfig : public Component {
public:
    using CompletedListener = std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;

    static RemoteConfig& Instance();
    // The service if it has been made and is still there, else null.
    static RemoteConfig* Existing() { return _instance.Get(); }

    // Returns an id for RemoveCompletedListener.
    int AddCompletedListener(CompletedListener listener);
    void RemoveCompletedListener(int id);

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::string GetString(std::string_view key, const std::string& defaultValue) const;

    // Starts a fetch unless one is running.
    void Fetch();
    bool IsFetching() const { return m_fetch != nullptr; }
    // Where the values come from: "defaults", "cached" or "fetched".
    const char* Source() const { return m_source; }

    // A settings document (fetched or kept), read within the limits of every
    // data file (nesting above all: a deep one would overflow the stack when
    // compared or written out): the object, or null with `why`.
    static nlohmann::json ReadDocument(const std::string& text, std::string& why);

    RemoteConfig();
    ~RemoteConfig() override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Completion {
        bool fromServer;
        bool changed;
        int response;
    };
    const nlohmann::json* Find(std::string_view key) const;
    void LoadCache();
    void Take(const struct HttpResponse& result);
    void Keep();
    void Complete(Completion c);
    std::string CachePath() const;

    nlohmann::json m_values = nlohmann::json::object();
    const char* m_source = "defaults";
    std::unique_ptr<HttpFetch> m_fetch;
    std::optional<Completion> m_due;  // told at the next update
    std::future<std::string> m_keeping;  // the fetched document going to disk; its failure, if any
    std::vector<std::pair<int, CompletedListener>> m_listeners;
    int m_nextListener = 1;

    static inline Ref<RemoteConfig> _instance;
};
