#pragma once
#include <cstddef>
#include <string>

// How the outside services behave: settings/services.json in the assets, read
// on first use. A missing or broken file, or a value of the wrong kind, is
// named on stderr and the value keeps its default.
struct ServiceSettings {
    struct Analytics {
        bool enabled = true;        // off: no event is recorded, written or sent
        std::string collectorUrl;   // empty: events stay on the device
        int batchSize = 20;
        int queueLimit = 500;       // events waiting for the collector; more are dropped
        float flushSeconds = 10.0f; // a batch goes at least this often while events wait
    };
    struct RemoteSettings {
        std::string url;  // empty: no fetch, the cached values serve
        float connectTimeoutSeconds = 5.0f;
        float timeoutSeconds = 10.0f;
        size_t maxBytes = 64 * 1024;
    };
    struct AdNetwork {
        float initSeconds = 0.5f;
        float loadSeconds = 1.5f;
        float fillRate = 1.0f;  // share of loads that find a video
        int noFillCode = 204;   // the error code of a load that finds none
        std::string video = "ads/rewarded_video.json";
        float videoSeconds = 8.0f;
        float closeAfterSeconds = 3.0f;
    };

    Analytics analytics;
    RemoteSettings remoteSettings;
    AdNetwork adNetwork;

    static const ServiceSettings& Get();
    // Reads `file` in place of the settings read before.
    static void Load(const std::string& file);
    // Puts these settings in use (tests); Load or Reset goes back to a file.
    static void Set(const ServiceSettings& settings);
    // The next Get reads the file again.
    static void Reset();
};
