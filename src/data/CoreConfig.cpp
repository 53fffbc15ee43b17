/*
 * Keeps one set of identifiers for the whole process and fills it from a JSON file. The public
 * getters go through Get(), which loads the default file unless a load has been tried already;
 * calling Load beforehand therefore puts another file in its place. Getters return references into
 * the stored set, so a later Load changes the text behind references already handed out.
 */
#include "data/CoreConfig.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"

// A local static is built on first use, so getters also work while other static objects are being
// initialised.
CoreConfig::Values& CoreConfig::Stored() {
    static Values values;
    return values;
}

bool& CoreConfig::Loaded() {
    static bool loaded = false;
    return loaded;
}

CoreConfig::Values& CoreConfig::Get() {
    if (!Loaded()) {
        const std::string relative = "settings/core_config.json";
        // Without an engine to resolve the path, the assets folder fixed at build time is used.
        Load(Engine::Exists() ? Engine::Get().AssetPath(relative) : std::string(UPDRAFT_ASSETS_DIR) + "/" + relative);
    }
    return Stored();
}

void CoreConfig::Load(const std::string& file) {
    // Set before the file is read: a broken file is reported once, and later getters return empty
    // texts instead of trying again.
    Loaded() = true;
    Values& v = Stored();
    // Start from empty values, so nothing from an earlier file survives an early return or an
    // absent key.
    v = Values{};
    nlohmann::json j;
    try {
        j = ParseJsonFile(file);
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s; the app identifiers and keys are empty\n", e.what());
        return;
    }
    if (!j.is_object()) {
        std::fprintf(stderr, "%s: not a JSON object; the app identifiers and keys are empty\n", file.c_str());
        return;
    }
    // Pairs each JSON key with the member it fills. A new setting needs a row here as well as a
    // field in Values, or it stays empty without a message.
    const std::pair<const char*, std::string Values::*> settings[] = {
        {"BundleIOS", &Values::BundleIOS},
        {"BundleAndroid", &Values::BundleAndroid},
        {"AppID_IOS", &Values::AppID_IOS},
        {"AnalyticsKeyIOS", &Values::AnalyticsKeyIOS},
        {"AnalyticsKeyAndroid", &Values::AnalyticsKeyAndroid},
        {"AttributionKey", &Values::AttributionKey},
        {"AttributionSdkKey", &Values::AttributionSdkKey},
        {"AdSdkKey", &Values::AdSdkKey},
        {"RewardedAdUnitId", &Values::RewardedAdUnitId},
        {"storeWebAddress", &Values::storeWebAddress},
    };
    for (const auto& [key, member] : settings) {
        // One bad setting does not stop the loop; the rest are still read.
        auto it = j.find(key);
        if (it != j.end() && it->is_string())
            v.*member = it->get<std::string>();
        else
            std::fprintf(stderr, "%s: \"%s\" is %s; it is left empty\n", file.c_str(), key,
                         it == j.end() ? "missing" : "not a text");
    }
}

const std::string& CoreConfig::BundleIOS() { return Get().BundleIOS; }
const std::string& CoreConfig::BundleAndroid() { return Get().BundleAndroid; }
const std::string& CoreConfig::AppID_IOS() { return Get().AppID_IOS; }
const std::string& CoreConfig::AnalyticsKeyIOS() { return Get().AnalyticsKeyIOS; }
const std::string& CoreConfig::AnalyticsKeyAndroid() { return Get().AnalyticsKeyAndroid; }
const std::string& CoreConfig::AttributionKey() { return Get().AttributionKey; }
const std::string& CoreConfig::AttributionSdkKey() { return Get().AttributionSdkKey; }
const std::string& CoreConfig::AdSdkKey() { return Get().AdSdkKey; }
const std::string& CoreConfig::RewardedAdUnitId() { return Get().RewardedAdUnitId; }

std::string CoreConfig::GetMyURL() {
    const Values& v = Get();
    // Both parts are needed: with either one empty the joined text would not be a usable address.
    if (v.storeWebAddress.empty() || v.BundleAndroid.empty()) return {};
    return v.storeWebAddress + "/store/apps/details?id=" + v.BundleAndroid;
}
