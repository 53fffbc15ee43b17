#pragma once
#include <string>

// The install-attribution service, kept on the device: it takes its key and
// the app's identifier and starts; what it records goes to the events log
// (the key itself never does).
class AttributionSdk {
public:
    // The scene object that receives its callbacks, by the service's rule.
    static constexpr const char* CallbackObject = "AttributionSdkCallbacks";

    static void SetKey(const std::string& key);
    static void SetAppId(const std::string& appId);
    static void Start(const std::string& key, const std::string& callbackObject);
    static int StartCount();
};
