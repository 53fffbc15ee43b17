#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// `path` + ".broken-" + YYYYMMDD-HHMMSS, perhaps with "-N" after it.
bool IsDatedName(const std::string& name, const std::string& path) {
    const std::string head = path + ".broken-";
    if (name.compare(0, head.size(), head) != 0) return false;
    const std::string stamp = name.substr(head.size());
    auto digits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
        return to > from;
    };
    if (stamp.size() < 15 || !digits(0, 8) || stamp[8] != '-' || !digits(9, 15)) return false;
    return stamp.size() == 15 || (stamp[15] == '-' && digits(16, stamp.size()));
}

class PrefsTest : public ::testing::Test {
protected:
    ~PrefsTest() override { fs::remove_all(dir); }
    const std::string dir = TestEngine::MakeTempDir("prefs");
    const std::string path = dir + "/prefs.json";
};

TEST_F(PrefsTest, ABrokenFileIsMovedAsideUnderADatedNameAndTheStoreStartsOnDefaults) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"cut short", "{\"num_coins\": 12"}, {"not an object", "[1, 2]"}, {"a list value", "{\"skin\": [1]}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << c.text;
        Prefs p(path);
        testing::internal::CaptureStderr();
        p.Load();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(p.Size(), 0u);
        EXPECT_EQ(p.GetInt("num_coins", 100), 100);
        EXPECT_TRUE(IsDatedName(p.MovedAsideTo(), path)) << p.MovedAsideTo();
        EXPECT_EQ(ReadFile(p.MovedAsideTo()), c.text) << "the broken file is kept as it was";
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(Count(err, "moved it aside"), 1) << err;
        EXPECT_NE(err.find(p.MovedAsideTo()), std::string::npos) << err;

        p.SetInt("num_coins", 7);
        ASSERT_TRUE(p.Save());
        Prefs again(path);
        again.Load();
        EXPECT_EQ(again.GetInt("num_coins"), 7);
    }
}

TEST_F(PrefsTest, AFloatThatIsNotANumberLosesOnlyItsOwnKey) {
    Prefs p(path);
    p.SetInt("num_coins", 12);
    p.SetFloat("ratio", std::nanf(""));
    ASSERT_TRUE(p.Save());
    Prefs again(path);
    testing::internal::CaptureStderr();
    again.Load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.MovedAsideTo(), "");
    EXPECT_EQ(again.GetInt("num_coins"), 12);
    EXPECT_FALSE(again.HasKey("ratio"));
    EXPECT_NE(err.find("\"ratio\""), std::string::npos) << err;
}

// Fails one step of a save while `failAt` names it.
class FailingOps : public FileOps {
public:
    enum class Step { None, Create, Write, Flush, Rename };
    Step failAt = Step::None;

    int OpenForWrite(const std::string& p) override { return Fails(Step::Create) ? -1 : FileOps::OpenForWrite(p); }
    bool Write(int fd, const char* data, size_t size) override {
        if (failAt != Step::Write) return FileOps::Write(fd, data, size);
        // Half of it first, as a disk that fills up would.
        FileOps::Write(fd, data, size / 2);
        return !Fails(Step::Write);
    }
    bool Flush(int fd) override { return !Fails(Step::Flush) && FileOps::Flush(fd); }
    bool Rename(const std::string& from, const std::string& to) override {
        return !Fails(Step::Rename) && FileOps::Rename(from, to);
    }

private:
    bool Fails(Step s) {
        if (failAt != s) return false;
        errno = EIO;
        return true;
    }
};

TEST_F(PrefsTest, AFailedSaveKeepsTheOldFileWholeAndTheValuesInMemory) {
    using Step = FailingOps::Step;
    const struct {
        const char* name;
        Step step;
    } cases[] = {{"create", Step::Create}, {"write", Step::Write}, {"flush", Step::Flush}, {"rename", Step::Rename}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        Prefs first(path);
        first.SetInt("num_coins", 1);
        first.SetString("first_start_day", "2024-05-10");
        ASSERT_TRUE(first.Save());
        const std::string before = ReadFile(path);

        FailingOps ops;
        Prefs p(path, ops);
        p.Load();
        p.SetInt("num_coins", 2);
        ops.failAt = c.step;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(p.Save());
        EXPECT_FALSE(p.Save());
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(ReadFile(path), before);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_EQ(Count(err, "could not save"), 1) << err;
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_EQ(p.GetInt("num_coins"), 2);

        ops.failAt = Step::None;
        EXPECT_TRUE(p.Save());
        Prefs after(path);
        after.Load();
        EXPECT_EQ(after.GetInt("num_coins"), 2);
        EXPECT_EQ(after.GetString("first_start_day"), "2024-05-10");

        // Once a save went through, the next failure is told again.
        ops.failAt = c.step;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(p.Save());
        EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "could not save"), 1);
    }
}

}  // namespace
