/*
 * Writes small scene files to a temporary directory and loads them to see how a component's
 * "enabled" entry is read. One scene gives it as false and as true, beside an ordinary field; a
 * second gives a number, which must be refused with an error that names the entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Camera.h"
#include "platform/scene/DataError.h"
#include "support/TestEngine.h"

// Any component can start disabled from data, whether or not its type has fields.
TEST(EnabledFlagInData, AComponentStartsDisabledWhenTheDataSaysSo) {
    TestEngine t(false);
    const std::string dir = TestEngine::MakeTempDir("enabled");
    std::ofstream(dir + "/s.json") << R"({"nodes": [
        {"name": "A", "components": [{"type": "Camera", "enabled": false, "m_depth": 3}]},
        {"name": "B", "components": [{"type": "Camera", "enabled": true}]}]})";
    t.engine().LoadScene(dir + "/s.json");
    const Camera* a = t.scene().FindByName("A")->GetComponent<Camera>();
    EXPECT_FALSE(a->IsEnabled());
    // The flag must not keep the component's other fields from being read.
    EXPECT_EQ(a->m_depth, 3);
    EXPECT_TRUE(t.scene().FindByName("B")->GetComponent<Camera>()->IsEnabled());
    std::ofstream(dir + "/bad.json") << R"({"nodes": [{"name": "C", "components": [{"type": "Camera", "enabled": 0}]}]})";
    try {
        SceneLoader(t.engine().Templates()).Build(dir + "/bad.json");
        // Reached only if nothing was thrown. It records the failure without leaving the test, so
        // the directory is still removed.
        ADD_FAILURE() << "a number taken for the enabled flag";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Camera.enabled"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}
