/*
 * Loads service settings from the shipped file, from faulty text and from no file at all, then
 * checks both the values in force and what was written to stderr. The settings are shared by the
 * whole process, so the fixture resets them after each test and removes its temporary folder.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/ServiceSettings.h"
#include "support/TestEngine.h"

namespace {

class ServiceSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ServiceSettings::Reset();
        std::filesystem::remove_all(dir);
    }
    std::string Load(const char* text) {
        const std::string file = dir + "/services.json";
        // A null text writes nothing, which makes the missing-file case. The stream is a
        // temporary, closed at the end of this statement, so the text is in the file before Load
        // reads it.
        if (text) std::ofstream(file) << text;
        testing::internal::CaptureStderr();
        ServiceSettings::Load(file);
        return testing::internal::GetCapturedStderr();
    }
    const std::string dir = TestEngine::MakeTempDir("service-settings");
};

TEST_F(ServiceSettingsTest, TheShippedFileReadsWithoutAWordAndKeepsEverythingOnTheDevice) {
    testing::internal::CaptureStderr();
    ServiceSettings::Load(TestEngine::AssetsDir() + "/settings/services.json");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const ServiceSettings& s = ServiceSettings::Get();
    EXPECT_TRUE(s.analytics.enabled);
    EXPECT_EQ(s.analytics.collectorUrl, "") << "no events leave the device unless a collector is set";
    EXPECT_EQ(s.remoteSettings.url, "");
    EXPECT_EQ(s.adNetwork.video, "ads/rewarded_video.json");
    EXPECT_EQ(s.adNetwork.videoSeconds, 8.0f);
    EXPECT_EQ(s.adNetwork.closeAfterSeconds, 3.0f);
}

TEST_F(ServiceSettingsTest, AValueOfTheWrongKindIsNamedAndKeepsItsDefault) {
    // A bad value costs only itself: batchSize and timeoutSeconds sit beside refused values and
    // are still taken, while maxBytes, refused for its -1, stays at 65536. The array in place of
    // an object leaves fillRate at 1.
    const std::string err = Load(R"({"analytics": {"enabled": "no", "batchSize": 5},
                                     "remoteSettings": {"maxBytes": -1, "timeoutSeconds": 2},
                                     "adNetwork": [1]})");
    EXPECT_NE(err.find("\"analytics.enabled\" is of the wrong kind"), std::string::npos) << err;
    EXPECT_NE(err.find("\"remoteSettings.maxBytes\" is of the wrong kind"), std::string::npos) << err;
    EXPECT_NE(err.find("\"adNetwork\" is not an object"), std::string::npos) << err;
    const ServiceSettings& s = ServiceSettings::Get();
    EXPECT_TRUE(s.analytics.enabled);
    EXPECT_EQ(s.analytics.batchSize, 5);
    EXPECT_EQ(s.remoteSettings.maxBytes, 64u * 1024u);
    EXPECT_EQ(s.remoteSettings.timeoutSeconds, 2.0f);
    EXPECT_EQ(s.adNetwork.fillRate, 1.0f);
}

TEST_F(ServiceSettingsTest, AMissingOrBrokenFileIsNamedAndTheDefaultsServe) {
    // The cast is needed because the list must have a single element type, and a bare nullptr has
    // a type of its own.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"analytics\": ", "[]"}) {
        const std::string err = Load(text);
        EXPECT_NE(err.find(dir + "/services.json"), std::string::npos) << err;
        EXPECT_TRUE(ServiceSettings::Get().analytics.enabled);
        EXPECT_EQ(ServiceSettings::Get().remoteSettings.url, "");
        std::filesystem::remove(dir + "/services.json");
    }
}

}  // namespace
