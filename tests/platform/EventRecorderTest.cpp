#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/EventRecorder.h"
#include "support/TestEngine.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A full disk (/dev/full fails every write with "no space") is said once,
// and the events still reach the run report.
TEST(EventRecorder, AFileThatCannotBeWrittenIsSaidOnceAndTheReportKeepsTheEvents) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EventRecorder::Clear();
    EventRecorder::SetFile("/dev/full");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) EventRecorder::Record("analytics", "LEVEL_START", {{"level", i}}, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "cannot write /dev/full"), 1) << err;
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_EQ(EventRecorder::Reported().size(), 3u);

    // A working file again: its lines are written, and a later failure is said again.
    const std::string dir = TestEngine::MakeTempDir("events");
    EventRecorder::SetFile(dir + "/events.jsonl");
    EventRecorder::Record("analytics", "LEVEL_FAIL", nullptr, false);
    std::ifstream in(dir + "/events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("LEVEL_FAIL"), std::string::npos);
    EventRecorder::SetFile("/dev/full");
    testing::internal::CaptureStderr();
    EventRecorder::Record("analytics", "LEVEL_FAIL", nullptr, false);
    EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "cannot write"), 1);
    EventRecorder::SetFile("");
    EventRecorder::Clear();
    std::filesystem::remove_all(dir);
}

}  // namespace
