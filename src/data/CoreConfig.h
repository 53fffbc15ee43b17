#pragma once
#include <string>

// The application's identifiers and SDK keys, read once from
// settings/core_config.json in the assets on first use.
class CoreConfig {
public:
    static const std::string& BundleIOS();
    static const std::string& BundleAndroid();
    static const std::string& AppID_IOS();
    static const std::string& AnalyticsKeyIOS();
    static const std::string& AnalyticsKeyAndroid();
    static const std::string& AttributionKey();
    // The attribution service's own key (22 letters and digits).
    static const std::string& AttributionSdkKey();
    // The ad-mediation SDK's key (86 letters, digits, '-' and '_') and the
    // rewarded placement's ad-unit id (16 lower-case hexadecimal digits).
    static const std::string& AdSdkKey();
    static const std::string& RewardedAdUnitId();

    // The app's page in the Android store; empty when the store address or
    // the package name is not set.
    static std::string GetMyURL();

    // Reads the settings from `file` in place of the ones read before. A
    // file that is missing or broken, or a setting that is missing or not a
    // text, is named on stderr and left empty.
    static void Load(const std::string& file);

private:
    struct Values {
        std::string BundleIOS;
        std::string BundleAndroid;
        std::string AppID_IOS;
        std::string AnalyticsKeyIOS;
        std::string AnalyticsKeyAndroid;
        std::string AttributionKey;
        std::string AttributionSdkKey;
        std::string AdSdkKey;
        std::string RewardedAdUnitId;
        std::string storeWebAddress;
    };
    static Values& Get();
    static Values& Stored();
    static bool& Loaded();
};
