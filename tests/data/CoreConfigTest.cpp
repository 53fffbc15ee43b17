/*
 * Loads application settings from JSON files and checks both the values read and the complaints
 * written to stderr. The shipped file is held to the form of each value, while files written into
 * a temporary directory show what a missing, broken or wrongly typed setting leaves behind.
 * CoreConfig keeps its values in static state shared by the whole test process, so a Load in one
 * test would be seen by the next.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "data/CoreConfig.h"
#include "support/TestEngine.h"

namespace {

// Built during static initialisation, so AssetsDir() has to work before any engine or fixture
// exists.
const std::string kShipped = TestEngine::AssetsDir() + "/settings/core_config.json";

class CoreConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Puts the shipped values back, since the tests load files that leave settings empty.
        CoreConfig::Load(kShipped);
        std::filesystem::remove_all(dir);
    }
    const std::string dir = TestEngine::MakeTempDir("core-config");
};

TEST_F(CoreConfigTest, TheShippedSettingsHaveTheirForms) {
    CoreConfig::Load(kShipped);
    const std::string& bundle = CoreConfig::BundleAndroid();
    EXPECT_EQ(bundle.size(), 13u);
    // regex_match must cover the whole string: lower-case parts joined by at least one dot, with
    // digits allowed only after the first letter of a later part.
    EXPECT_TRUE(std::regex_match(bundle, std::regex(R"([a-z]+(\.[a-z][a-z0-9]*)+)"))) << bundle;
    EXPECT_EQ(CoreConfig::BundleIOS(), bundle);
    EXPECT_TRUE(std::regex_match(CoreConfig::AnalyticsKeyAndroid(), std::regex("[A-Z0-9]{20}")));
    EXPECT_EQ(CoreConfig::AppID_IOS(), "");
    EXPECT_EQ(CoreConfig::AnalyticsKeyIOS(), "");
    EXPECT_EQ(CoreConfig::AttributionKey(), "");
    EXPECT_TRUE(std::regex_match(CoreConfig::AttributionSdkKey(), std::regex("[A-Za-z0-9]{22}")));
    EXPECT_TRUE(std::regex_match(CoreConfig::AdSdkKey(), std::regex("[A-Za-z0-9_-]{86}")));
    EXPECT_TRUE(std::regex_match(CoreConfig::RewardedAdUnitId(), std::regex("[0-9a-f]{16}")));
    EXPECT_EQ(CoreConfig::GetMyURL(), "https://play.google.com/store/apps/details?id=" + bundle);
}

TEST_F(CoreConfigTest, AMissingOrBrokenFileIsNamedAndLeavesEverythingEmpty) {
    // The second text stops in the middle of an object; the third is valid JSON with an array
    // where an object is needed.
    const struct {
        const char* name;
        const char* text;  // null: no file at all
    } cases[] = {{"missing", nullptr}, {"not json", "{\"BundleAndroid\": "}, {"not an object", "[\"io.updraft.go\"]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name + ".json";
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Load reads it.
        if (c.text) std::ofstream(file) << c.text;
        testing::internal::CaptureStderr();
        CoreConfig::Load(file);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(file), std::string::npos) << err;
        // After an earlier test's TearDown has loaded the shipped file, these also show that a
        // failed Load clears the old values.
        EXPECT_EQ(CoreConfig::BundleAndroid(), "");
        EXPECT_EQ(CoreConfig::AnalyticsKeyAndroid(), "");
        EXPECT_EQ(CoreConfig::GetMyURL(), "");
    }
}

TEST_F(CoreConfigTest, ASettingOfTheWrongKindIsNamedAndOnlyItIsEmpty) {
    const std::string file = dir + "/core_config.json";
    // One setting is a number, one is sound and BundleIOS is absent, so both complaints must come
    // from a single Load that carries on past the first.
    std::ofstream(file) << R"({"BundleAndroid": 42, "AnalyticsKeyAndroid": "ABCDEFGHIJ0123456789",
                               "storeWebAddress": "https://play.google.com"})";
    testing::internal::CaptureStderr();
    CoreConfig::Load(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"BundleAndroid\" is not a text"), std::string::npos) << err;
    EXPECT_NE(err.find("\"BundleIOS\" is missing"), std::string::npos) << err;
    EXPECT_EQ(CoreConfig::AnalyticsKeyAndroid(), "ABCDEFGHIJ0123456789");
    EXPECT_EQ(CoreConfig::GetMyURL(), "") << "no address without a package name";
}

}  // namespace
