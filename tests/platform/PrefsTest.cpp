/*
 * Checks how the preference store loads, saves and shares its file, mostly by writing a file by
 * hand, loading it and comparing values, messages and what is left on disk. The tests cover
 * damaged files, odd file types and links, two stores on one path, transactions, and saves that
 * fail or have nothing to write. Captured stderr counts as a result, since many cases promise
 * exactly one line. A store holds its path until it is destroyed, so many tests end one in an
 * inner block before they open the next.
 */
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/ReplaceFile.h"
#include "support/MemoryDisk.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// Binary, so the bytes compare exactly. A file that is missing or cannot be opened reads as an
// empty text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Moves on by one character after each hit, so overlapping ones count too: "aa" is in "aaa" twice.
// Counting "\n" gives the number of lines printed.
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
    // An empty range is refused, so a name that ends in a bare "-" does not pass.
    auto digits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
        return to > from;
    };
    // The length is tested first, because the digits and the dash are read by index.
    // 20240510-123456 has 8 + 1 + 6 = 15 characters; with "-2" after it, index 15 is the dash and
    // the digits run from 16.
    if (stamp.size() < 15 || !digits(0, 8) || stamp[8] != '-' || !digits(9, 15)) return false;
    return stamp.size() == 15 || (stamp[15] == '-' && digits(16, stamp.size()));
}

// Every test gets a folder of its own, removed with all that the test left in it.
class PrefsTest : public ::testing::Test {
protected:
    ~PrefsTest() override { fs::remove_all(dir); }
    const std::string dir = TestEngine::MakeTempDir("prefs");
    const std::string path = dir + "/prefs.json";
};

TEST_F(PrefsTest, AFileThatIsNotAJsonObjectIsMovedAsideUnderADatedNameAndTheStoreStartsOnDefaults) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"cut short", "{\"num_coins\": 12"}, {"not an object", "[1, 2]"}, {"empty", ""}, {"a bad number", "{\"a\": 1e}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before Load reads it.
        std::ofstream(path, std::ios::binary) << c.text;
        Prefs p(path);
        testing::internal::CaptureStderr();
        p.Load();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(p.Size(), 0u);
        // The text that is cut short does name num_coins, with 12, yet the default of 100 comes
        // back: nothing of it is kept.
        EXPECT_EQ(p.GetInt("num_coins", 100), 100);
        EXPECT_TRUE(IsDatedName(p.MovedAsideTo(), path)) << p.MovedAsideTo();
        EXPECT_EQ(ReadFile(p.MovedAsideTo()), c.text) << "the broken file is kept as it was";
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(Count(err, "moved it aside"), 1) << err;
        EXPECT_NE(err.find(p.MovedAsideTo()), std::string::npos) << err;

        // After the move the path is free, and the store saves there as if it were new.
        p.SetInt("num_coins", 7);
        ASSERT_TRUE(p.Save());
        Prefs again(path);
        again.Load();
        EXPECT_EQ(again.GetInt("num_coins"), 7);
    }
}

// One value the store cannot hold sits among three good ones. The good ones must load, the bad key
// must be gone, and the file must stay where it is.
TEST_F(PrefsTest, AKeyThatCannotBeReadIsDroppedAloneWithOneLineNamingIt) {
    // The numbers lie just past what their type holds: an int ends at 2147483647, a float near
    // 3.4e38, a double near 1.8e308. The deep list would take a parser that calls itself for each
    // bracket 100000 calls down.
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"a list", "[1]"},
        {"an object", "{\"a\": 1}"},
        {"a boolean", "true"},
        {"null", "null"},
        {"an int past 32 bits", "3000000000"},
        {"an int below 32 bits", "-3000000000"},
        {"a float past a float", "1e39"},
        {"a number past a double", "1e999"},
        {"a negative number past a double", "-1e999"},
        {"a list nested 100000 deep", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad value has keys before and after it, so a reader that stopped there would lose
        // the last two.
        std::ofstream(path, std::ios::binary)
            << "{\"num_coins\": 12, \"bad\": " << c.value << ", \"first_start_day\": \"2024-05-10\", \"ratio\": 0.5}";
        {
            Prefs p(path);
            testing::internal::CaptureStderr();
            p.Load();
            const std::string err = testing::internal::GetCapturedStderr();

            EXPECT_EQ(p.MovedAsideTo(), "");
            EXPECT_EQ(p.GetInt("num_coins"), 12);
            EXPECT_EQ(p.GetString("first_start_day"), "2024-05-10");
            EXPECT_EQ(p.GetFloat("ratio"), 0.5f);
            EXPECT_FALSE(p.HasKey("bad"));
            EXPECT_EQ(Count(err, "\n"), 1) << err;
            EXPECT_EQ(Count(err, "key \"bad\""), 1) << err;
            // The nested list alone is 200000 characters long, so a message that quoted it would
            // fail here.
            EXPECT_LT(err.size(), 300u) << "the value is not printed whole";
            // The next save keeps the rest and drops the key for good.
            ASSERT_TRUE(p.Save());
        }
        // The first store ended with the block above, so this one has the path to itself and an
        // empty stderr speaks for the file alone.
        Prefs again(path);
        testing::internal::CaptureStderr();
        again.Load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(again.GetInt("num_coins"), 12);
        EXPECT_EQ(again.GetFloat("ratio"), 0.5f);
    }
}

// A save in the game's own layout with one key damaged: every other key
// stays. Damage inside a text or a number costs only that key; damage to the
// file's structure moves the file aside and keeps what its lines still hold.
TEST_F(PrefsTest, DamagedBytesCostOnlyTheKeyTheySitIn) {
    // Some literals are split after \xff because a hex escape runs on through the hex digits that
    // follow, so "\xffcd" would be a single escape. Entries with a NUL byte are built with their
    // length, 12 and 9, since a plain C string would end at the NUL.
    const struct {
        const char* name;
        std::string entry;  // the damaged line, between two whole ones
        const char* says;
        // True where the damage lies between the tokens, so that the file as a whole is no longer
        // JSON.
        bool movedAside;
    } cases[] = {
        {"a byte that is not UTF-8 in a text", "\"bad\": \"ab\xff" "cd\"", "key \"bad\" holds a text with bytes that are not UTF-8", false},
        {"a character cut short", "\"bad\": \"ab\xc3\"", "key \"bad\" holds a text with bytes that are not UTF-8", false},
        {"a surrogate written as UTF-8", "\"bad\": \"\xed\xa0\x80\"", "key \"bad\" holds a text with bytes that are not UTF-8", false},
        {"a lone high surrogate", "\"bad\": \"\\ud800x\"", "key \"bad\" holds a text with a lone surrogate", false},
        {"a lone low surrogate", "\"bad\": \"\\udc00\"", "key \"bad\" holds a text with a lone surrogate", false},
        {"a NUL byte in a text", std::string("\"bad\": \"a\0b\"", 12), "key \"bad\" holds a text with a NUL byte", false},
        {"a tab byte in a text", "\"bad\": \"a\tb\"", "key \"bad\" holds a text with a control character", false},
        {"a byte that is not UTF-8 in a key", "\"b\xff" "ad\": 1", "key \"b?ad\" has bytes that are not UTF-8 in its name", false},
        {"an integer past 64 bits", "\"bad\": 123456789012345678901234", "key \"bad\" holds 123456789012345678901234, out of range for an int", false},
        {"a negative integer past 64 bits", "\"bad\": -9223372036854775809", "out of range for an int", false},
        {"a stray byte between the tokens", "\"bad\": 1\xff", "kept the 3 keys it could read", true},
        {"a NUL byte between the tokens", std::string("\"bad\":\0 1", 9), "kept the 3 keys it could read", true},
        {"a lost colon", "\"bad\" 1", "kept the 3 keys it could read", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        // One key to a line, which is what lets the good lines be kept when the structure is
        // broken.
        const std::string text = "{\n\t\"first_start_day\": \"2024-05-10\",\n\t" + c.entry + ",\n\t\"num_coins\": 12,\n\t\"ratio\": 0.5\n}\n";
        std::ofstream(path, std::ios::binary) << text;
        {
            Prefs p(path);
            testing::internal::CaptureStderr();
            p.Load();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(Count(err, c.says), 1) << err;
            // A single line in all: the message checked above must not come with a second one.
            EXPECT_EQ(Count(err, "\n"), 1) << err;
            // first_start_day, num_coins and ratio; the damaged key is not among them in any of
            // the cases.
            EXPECT_EQ(p.Size(), 3u);
            EXPECT_EQ(p.GetInt("num_coins"), 12);
            EXPECT_EQ(p.GetString("first_start_day"), "2024-05-10");
            EXPECT_EQ(p.GetFloat("ratio"), 0.5f);
            EXPECT_EQ(!p.MovedAsideTo().empty(), c.movedAside);
            // The whole text is compared, damaged bytes included, so nothing in the file was
            // repaired on the way.
            if (c.movedAside) EXPECT_EQ(ReadFile(p.MovedAsideTo()), text) << "the file is kept as it was";
            ASSERT_TRUE(p.Save());
        }
        Prefs again(path);
        testing::internal::CaptureStderr();
        again.Load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the next start reads it whole";
        EXPECT_EQ(again.Size(), 3u);
    }
}

// No text of the game's marks anything: one that starts with a NUL is a text.
TEST_F(PrefsTest, ATextThatStartsWithAnEscapedNulIsKeptAsAText) {
    std::ofstream(path, std::ios::binary) << R"({"a": "\u0000123", "b": "\u0000"})";
    Prefs p(path);
    testing::internal::CaptureStderr();
    p.Load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Split because "\0123" would be read as an octal escape. The length of 4 keeps the leading
    // NUL and the three digits.
    EXPECT_EQ(p.GetString("a"), std::string("\0" "123", 4));
    EXPECT_EQ(p.GetString("b"), std::string(1, '\0'));
    ASSERT_TRUE(p.Save());
    // Loads a copy under another name, as p still holds the original.
    Prefs again(path + "-copy");
    fs::copy_file(path, path + "-copy");
    again.Load();
    EXPECT_EQ(again.GetString("a"), std::string("\0" "123", 4));
}

TEST_F(PrefsTest, ValuesAtTheEdgesOfTheirTypesComeBackExactlyAndNoneTurnsToNull) {
    // The store is written and then read by a second one, so the values have to survive as text.
    // The smallest float shows whether enough digits are written.
    Prefs p(path);
    p.SetInt("max", std::numeric_limits<int>::max());
    p.SetInt("min", std::numeric_limits<int>::min());
    p.SetFloat("big", std::numeric_limits<float>::max());
    p.SetFloat("low", std::numeric_limits<float>::lowest());
    p.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    p.SetFloat("ratio", 0.25f);
    testing::internal::CaptureStderr();
    // JSON has no way to write NaN or infinity, so such a value is refused when it is set. Two
    // refusals for ratio make one message, while fresh gets its own.
    p.SetFloat("ratio", std::nanf(""));
    p.SetFloat("ratio", std::numeric_limits<float>::infinity());
    p.SetFloat("fresh", -std::numeric_limits<float>::infinity());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "key \"ratio\""), 1) << "said once: " << err;
    EXPECT_EQ(Count(err, "key \"fresh\""), 1) << err;
    EXPECT_EQ(p.GetFloat("ratio"), 0.25f) << "a refused value leaves the old one";
    // A refused value does not create the key either.
    EXPECT_FALSE(p.HasKey("fresh"));
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(ReadFile(path).find("null"), std::string::npos) << ReadFile(path);

    Prefs again(path);
    again.Load();
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetFloat("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.GetFloat("low"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(again.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(again.GetFloat("ratio"), 0.25f);
}

// The path holds something that cannot be replaced by a save. The store must keep its hands off
// it, say so once and go on working from memory.
TEST_F(PrefsTest, AStoreThatIsNotAFileIsLeftAloneAndTheGamePlaysWithoutSaving) {
    const struct {
        const char* name;
        // Puts the odd thing at the path; each case starts by clearing what the one before left
        // there.
        std::function<void(const std::string&)> make;
        const char* says;
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        c.make(path);
        Prefs p(path);
        testing::internal::CaptureStderr();
        p.Load();  // a FIFO with no writer would block a plain open here
        p.SetInt("num_coins", 5);
        // Saved twice, so that the single message expected below covers a repeated failure too.
        EXPECT_FALSE(p.Save());
        EXPECT_FALSE(p.Save());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(p.Saves());
        EXPECT_EQ(Count(err, c.says), 1) << err;
        EXPECT_EQ(Count(err, "\n"), 1) << err;
        EXPECT_EQ(p.MovedAsideTo(), "");
        EXPECT_TRUE(fs::exists(path)) << "left where it is";
        EXPECT_FALSE(fs::is_regular_file(path));
    }
}

TEST_F(PrefsTest, ASaveThroughASymbolicLinkReplacesTheTargetAndKeepsTheLink) {
    // The real file lives in a folder below, and the path the store is given is a link to it.
    const std::string elsewhere = dir + "/synced";
    fs::create_directory(elsewhere);
    {
        // Ends before p opens, so the target is free when the store comes to it through the link.
        Prefs first(elsewhere + "/updraft.json");
        first.SetInt("num_coins", 3);
        ASSERT_TRUE(first.Save());
    }
    fs::create_symlink("synced/updraft.json", path);  // relative to the link's folder

    Prefs p(path);
    p.Load();
    EXPECT_EQ(p.GetInt("num_coins"), 3);
    p.SetInt("num_coins", 4);
    ASSERT_TRUE(p.Save());

    // Renaming the new file onto the path itself would have put a plain file in place of the link
    // and left the target with 3 coins.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), "synced/updraft.json");
    Prefs target(elsewhere + "/updraft.json");
    target.Load();
    EXPECT_EQ(target.GetInt("num_coins"), 4);
    // No temp file may stay behind beside the target.
    EXPECT_FALSE(fs::exists(elsewhere + "/updraft.json.tmp"));
}

// Whatever sits where the temp file goes is replaced, never written through:
// a link planted there would have had the save write into the file it names,
// and then be renamed over the store itself.
TEST_F(PrefsTest, TheTempFileOfASaveIsMadeAfreshNeverThroughWhatIsThere) {
    // The file a planted link points to. Its text must be the same after each save.
    const std::string victim = dir + "/victim.txt";
    // What can sit at the temp path beforehand: links with and without a file behind them, and an
    // ordinary leftover.
    const struct {
        const char* name;
        std::function<void(const std::string& tmp)> plant;
    } planted[] = {
        {"a link to another file", [&](const std::string& tmp) { fs::create_symlink(victim, tmp); }},
        {"a link to nothing", [&](const std::string& tmp) { fs::create_symlink(dir + "/nothing", tmp); }},
        {"a temp file left by a crash", [&](const std::string& tmp) { std::ofstream(tmp) << "half a sa"; }},
    };
    // Two ways of writing a file whole, the store's own save and ReplaceFile called directly. Both
    // use the file's name with ".tmp" after it, so the same three things are planted for each.
    const struct {
        const char* name;
        std::string file;
        std::function<bool()> save;
    } writers[] = {
        {"the save", path,
         [&] {
             Prefs p(path);
             p.SetInt("num_coins", 7);
             return p.Save();
         }},
        {"a file replaced whole (the kept remote settings)", dir + "/remote_settings.json", [&] {
             std::string why;
             return ReplaceFile(dir + "/remote_settings.json", R"({"num_coins": 7})", why) == Replaced::Yes;
         }},
    };
    for (const auto& w : writers) {
        for (const auto& p : planted) {
            SCOPED_TRACE(std::string(w.name) + ", over " + p.name);
            // Clears the last round's result, so the text read below was written in this one.
            fs::remove(w.file);
            fs::remove(dir + "/nothing");
            std::ofstream(victim) << "not the game's";
            p.plant(w.file + ".tmp");
            ASSERT_TRUE(w.save());
            EXPECT_EQ(ReadFile(victim), "not the game's");
            // Opening the dangling link for writing would have created the file it names.
            EXPECT_FALSE(fs::exists(dir + "/nothing"));
            // A planted link that was written through and then renamed would have ended up as the
            // saved file.
            EXPECT_FALSE(fs::is_symlink(w.file));
            EXPECT_NE(ReadFile(w.file).find("\"num_coins\": 7"), std::string::npos) << ReadFile(w.file);
            // Asks for the status of the link itself. A plain exists follows a link and would call
            // a dangling one missing.
            EXPECT_FALSE(fs::exists(fs::symlink_status(w.file + ".tmp")));
        }
    }
}

// The first store to open a path may save to it; a second can read and change values in memory,
// but its saves return false.
TEST_F(PrefsTest, ASecondStoreOnTheSameFolderReadsButNeverSavesAndSaysSoOnce) {
    Prefs first(path);
    first.Load();
    first.SetInt("num_coins", 1);
    ASSERT_TRUE(first.Save());

    Prefs second(path);
    testing::internal::CaptureStderr();
    second.Load();
    second.SetInt("num_coins", 2);
    EXPECT_FALSE(second.Save());
    EXPECT_FALSE(second.Save());
    const std::string err = testing::internal::GetCapturedStderr();
    // The change holds for as long as the second store lives, though it does not reach the file.
    EXPECT_EQ(second.GetInt("num_coins"), 2);
    EXPECT_FALSE(second.Saves());
    EXPECT_EQ(Count(err, "plays without saving"), 1) << err;
    EXPECT_EQ(Count(err, "\n"), 1) << err;

    first.SetInt("num_coins", 3);
    ASSERT_TRUE(first.Save());
    Prefs reader(path + "-other");  // another folder's store is not held up
    reader.Load();
    EXPECT_TRUE(reader.Saves());
    {
        Prefs onDisk(path);
        onDisk.Load();
        EXPECT_EQ(onDisk.GetInt("num_coins"), 3) << "the first store's save stands";
    }

    // Once the first game is gone the folder is free again.
    Prefs moved(std::move(first));
    { Prefs gone(std::move(moved)); }
    // The right to save moved along with the store, from first to moved to gone, and ended with
    // gone. The emptied objects are still alive here and do not hold the path.
    Prefs third(path);
    third.Load();
    EXPECT_TRUE(third.Saves());
    third.SetInt("num_coins", 9);
    EXPECT_TRUE(third.Save());
}

// Each case opens a second store while the first holds the path, then lets one or both make
// progress. If the file has not changed since this copy read it, the copy's values are written. If
// it has, the file wins, and values changed here go into a file beside it.
TEST_F(PrefsTest, ACopyLockedOutTakesTheFolderOverOnceItIsFreeWithoutOverwritingANewerSave) {
    // The two calls that can take a freed path over: an ordinary save, or the poll a game makes as
    // it runs.
    enum class Ask { Save, Poll };
    const struct {
        const char* name;
        bool freedBeforeChange;  // the other copy quits before this one plays
        bool otherSaves;         // the other copy saves progress before it quits
        bool thisChanges;
        bool freed;
        Ask ask;
        int onDisk;       // num_coins in the save afterwards
        int inMemory;     // what this copy then holds
        // In the last case the other copy saves 3 and this one holds 5: the save stays at 3, this
        // copy takes over the 3, and the 5 goes to the file beside it.
        bool aside;       // this copy's progress written beside the save
    } cases[] = {
        {"locked at start, freed before a change, then a save", true, false, true, true, Ask::Save, 5, 5, false},
        {"freed mid-run, taken over by the poll", false, false, true, true, Ask::Poll, 5, 5, false},
        {"freed mid-run, taken over by the next save", false, false, true, true, Ask::Save, 5, 5, false},
        {"never freed", false, false, true, false, Ask::Poll, 1, 5, false},
        {"the other saved meanwhile, this one changed nothing", false, true, false, true, Ask::Poll, 3, 3, false},
        {"both saved: the newer save stays, this one's beside it", false, true, true, true, Ask::Save, 3, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Optional, so that reset can end the other copy in the middle of a case, which frees the
        // path.
        std::optional<Prefs> other(std::in_place, path);
        other->Load();
        other->SetInt("num_coins", 1);
        other->SetInt("level", 1);
        ASSERT_TRUE(other->Save());

        Prefs p(path);
        testing::internal::CaptureStderr();
        // Reads 1 coin. The 3 that the other copy may save next is not seen until the path is
        // taken over.
        p.Load();
        EXPECT_TRUE(p.LockedOut());
        if (c.otherSaves) {
            other->SetInt("num_coins", 3);
            ASSERT_TRUE(other->Save());
        }
        if (c.freed && c.freedBeforeChange) other.reset();
        if (c.thisChanges) p.SetInt("num_coins", 5);
        // Where the path was freed before the change there is no refused save in between, so the
        // first save asked is also the one that takes over.
        if (!c.freedBeforeChange) {
            EXPECT_FALSE(p.Save()) << "still locked out";
            if (c.freed) other.reset();
        }
        // A time of 100 s is given to the poll so that the interval between tries does not hold it
        // back.
        if (c.ask == Ask::Save)
            p.Save();
        else
            p.Poll(100.0);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(p.LockedOut(), !c.freed) << err;
        EXPECT_EQ(p.Saves(), c.freed);
        EXPECT_EQ(p.GetInt("num_coins"), c.inMemory);
        // Neither copy has touched level so far, so it must come through every kind of takeover as
        // 1.
        EXPECT_EQ(p.GetInt("level"), 1);
        std::string asideName;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().string().find(".unsaved-") != std::string::npos) asideName = e.path().string();
        // Such a file is expected in one case alone. In the others, one would mean that progress
        // was set aside for no reason.
        EXPECT_EQ(!asideName.empty(), c.aside) << err;
        if (!asideName.empty()) {
            EXPECT_NE(ReadFile(asideName).find("\"num_coins\": 5"), std::string::npos) << "nothing this copy won is lost";
            EXPECT_NE(err.find(asideName), std::string::npos) << err;
        }
        EXPECT_NE(ReadFile(path).find("\"num_coins\": " + std::to_string(c.onDisk)), std::string::npos) << ReadFile(path);
        // Having taken the path over, the copy saves like any other store. A copy that is still
        // locked out skips this.
        if (c.freed) {
            // From now on it is the folder's own game.
            p.SetInt("level", 2);
            EXPECT_TRUE(p.Save());
            EXPECT_NE(ReadFile(path).find("\"level\": 2"), std::string::npos);
        }
    }
}

TEST_F(PrefsTest, ALockedOutCopyAsksForTheLockAtAModestInterval) {
    // An in-memory disk that counts the requests for the lock. While held is true it answers as a
    // system call does when someone else has the lock: -1 with errno EWOULDBLOCK.
    struct CountingDisk : MemoryDisk {
        int asked = 0;
        bool held = true;
        int TryLock(const std::string&) override {
            ++asked;
            if (!held) return 1000;
            errno = EWOULDBLOCK;
            return -1;
        }
    } disk;
    Prefs p("/data/prefs.json", disk);
    testing::internal::CaptureStderr();
    p.Load();
    // Loading asks for the lock as well, so those requests are taken off the count below.
    const int atLoad = disk.asked;
    // The times run from 0 to 599 / 60, about 9.98 s, so the poll at 10.0 further down comes after
    // all of them.
    for (int frame = 0; frame < 600; ++frame) p.Poll(frame / 60.0);  // ten seconds of frames
    EXPECT_EQ(disk.asked - atLoad, 5) << "once every " << Prefs::RetrySeconds << " s";
    disk.held = false;
    p.SetInt("num_coins", 4);
    // No save is called here: the poll that gets the lock writes the 4 coins itself.
    p.Poll(10.0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.LockedOut());
    EXPECT_NE(disk.Now().at("/data/prefs.json").find("\"num_coins\": 4"), std::string::npos);
    const int after = disk.asked;
    p.Poll(20.0);
    EXPECT_EQ(disk.asked, after) << "nothing to do once it saves";
}

// Covers a transaction inside another, and one in which no save is asked for.
TEST_F(PrefsTest, ATransactionWritesItsChangesOnceWhenTheOutermostEnds) {
    Prefs p(path);
    p.SetInt("num_coins", 1);
    ASSERT_TRUE(p.Save());
    const std::string before = ReadFile(path);
    {
        Prefs::Transaction outer(p);
        p.SetInt("num_coins", 2);
        // Returns true although nothing is written yet; the save is put off until the outer
        // transaction ends.
        EXPECT_TRUE(p.Save()) << "a save that will happen";
        {
            Prefs::Transaction inner(p);
            p.SetInt("curr_level", 3);
            p.Save();
            // The inner commit succeeds, but it writes nothing while the outer transaction is
            // open, as the check below shows.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(ReadFile(path), before) << "nothing written before the outermost ends";
    }
    // The outer transaction was not committed by hand: leaving its block did the save. The copy is
    // read so that p can keep the path.
    Prefs after(path + "-copy");
    fs::copy_file(path, path + "-copy");
    after.Load();
    EXPECT_EQ(after.GetInt("num_coins"), 2);
    EXPECT_EQ(after.GetInt("curr_level"), 3);

    // No save asked: none made.
    fs::remove(path);
    {
        Prefs::Transaction quiet(p);
        p.SetInt("num_coins", 4);
        EXPECT_TRUE(quiet.Commit());
    }
    EXPECT_FALSE(fs::exists(path));
}

// Leaving a transaction through an exception is the opposite of leaving its block normally: the
// values return to what they were at its start, and a save asked for inside is dropped.
TEST_F(PrefsTest, AnExceptionThroughATransactionPutsTheValuesBackAndSavesNothing) {
    Prefs p(path);
    p.SetInt("num_coins", 1);
    ASSERT_TRUE(p.Save());
    const std::string before = ReadFile(path);
    try {
        Prefs::Transaction t(p);
        p.SetInt("num_coins", 2);
        p.SetString("skin", "x");
        // Asked for before the throw, so this save was pending when the transaction was abandoned.
        p.Save();
        throw std::runtime_error("half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(p.GetInt("num_coins"), 1);
    // A key that was new in the transaction goes away again instead of keeping some default.
    EXPECT_FALSE(p.HasKey("skin"));
    EXPECT_EQ(ReadFile(path), before);
    p.SetInt("num_coins", 5);
    ASSERT_TRUE(p.Save()) << "saves go on as before";
    EXPECT_NE(ReadFile(path).find("5"), std::string::npos);

    // A store that does not save says so inside a transaction too.
    Prefs second(path);
    testing::internal::CaptureStderr();
    second.Load();
    Prefs::Transaction t(second);
    // Unlike a save put off by a transaction, which returns true, this one could not happen at the
    // end either, so both it and the commit return false.
    EXPECT_FALSE(second.Save());
    EXPECT_FALSE(t.Commit());
    testing::internal::GetCapturedStderr();
}

// Fails one step of a save while `failAt` names it.
class FailingOps : public FileOps {
public:
    // The steps of a save that can be made to fail; None lets them all through.
    enum class Step { None, Create, Write, Flush, Rename };
    // Set after the load as a rule, so that just the saves under test are hit.
    Step failAt = Step::None;

    int OpenForWrite(const std::string& p) override { return Fails(Step::Create) ? -1 : FileOps::OpenForWrite(p); }
    bool Write(int fd, const char* data, size_t size) override {
        // Any other step leaves the write as it is.
        if (failAt != Step::Write) return FileOps::Write(fd, data, size);
        // Half of it first, as a disk that fills up would.
        FileOps::Write(fd, data, size / 2);
        return !Fails(Step::Write);
    }
    // A failing flush returns before the real one is tried, so the data does not get synced.
    bool Flush(int fd) override { return !Fails(Step::Flush) && FileOps::Flush(fd); }
    bool Rename(const std::string& from, const std::string& to) override {
        return !Fails(Step::Rename) && FileOps::Rename(from, to);
    }

private:
    // Sets errno as a failed system call would, so the store has a reason to report.
    bool Fails(Step s) {
        if (failAt != s) return false;
        errno = EIO;
        return true;
    }
};

// Breaks a save at each of its four steps in turn. Whatever the step, the file must keep its old
// text, the temp file must be gone, and the new value must still be there for a later save.
TEST_F(PrefsTest, AFailedSaveKeepsTheOldFileWholeAndTheValuesInMemory) {
    using Step = FailingOps::Step;
    const struct {
        const char* name;
        Step step;
    } cases[] = {{"create", Step::Create}, {"write", Step::Write}, {"flush", Step::Flush}, {"rename", Step::Rename}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        {
            // Ends with the block, which frees the path for the store that uses the failing ops.
            Prefs first(path);
            first.SetInt("num_coins", 1);
            first.SetString("first_start_day", "2024-05-10");
            ASSERT_TRUE(first.Save());
        }
        const std::string before = ReadFile(path);

        // Declared before the store that uses it, so it is destroyed after it.
        FailingOps ops;
        Prefs p(path, ops);
        p.Load();
        p.SetInt("num_coins", 2);
        ops.failAt = c.step;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(p.Save());
        // The second try fails in the same way but adds no message: one line covers a run of
        // failures.
        EXPECT_FALSE(p.Save());
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(ReadFile(path), before);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_EQ(Count(err, "could not save"), 1) << err;
        // The message has to name the step that failed, and the case names are the words it uses.
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_EQ(p.GetInt("num_coins"), 2);

        ops.failAt = Step::None;
        // Nothing is set again before this save. The failed ones left the change pending, so it
        // goes through now.
        EXPECT_TRUE(p.Save());
        Prefs after(path);
        after.Load();
        EXPECT_EQ(after.GetInt("num_coins"), 2);
        EXPECT_EQ(after.GetString("first_start_day"), "2024-05-10");

        // Once a save went through, the next failure is told again.
        ops.failAt = c.step;
        // A new value is needed: a save with nothing to write would succeed without reaching the
        // failing step.
        p.SetInt("num_coins", 3);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(p.Save());
        EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "could not save"), 1);
    }
}

// A save that would write what the file already holds writes nothing (a
// start or an exit that changed nothing costs no disk flush); anything else
// is written. The ops fail at the first step of a write, so a write shows.
TEST_F(PrefsTest, ASaveWritesOnlyWhenTheFileWouldChange) {
    // Written by the store itself, so the text is in the exact layout a save produces. It uses
    // EXPECT because ASSERT returns without a value, which a lambda that returns a string does not
    // allow.
    const std::string asSaved = [&] {
        fs::remove(path);
        Prefs first(path);
        first.SetInt("num_coins", 1);
        first.SetString("first_start_day", "2024-05-10");
        EXPECT_TRUE(first.Save());
        return ReadFile(path);
    }();
    // A write depends on the text a save would produce, not on whether a setter ran. The same
    // values in another layout are therefore written again, and so is a file with a key that was
    // dropped on loading.
    const struct {
        const char* name;
        std::string file;  // empty: no file
        std::function<void(Prefs&)> change;
        bool writes;
    } cases[] = {
        {"nothing changed", asSaved, [](Prefs&) {}, false},
        {"a key set to what it holds", asSaved, [](Prefs& p) { p.SetInt("num_coins", 1); }, false},
        {"a key changed and changed back", asSaved,
         [](Prefs& p) {
             // The value passes through 7 and ends at 1 again, so at the time of the save there is
             // no difference left.
             p.SetInt("num_coins", 7);
             p.SetInt("num_coins", 1);
         },
         false},
        {"a key changed", asSaved, [](Prefs& p) { p.SetInt("num_coins", 2); }, true},
        {"a key deleted", asSaved, [](Prefs& p) { p.DeleteKey("num_coins"); }, true},
        {"no file yet", "", [](Prefs&) {}, true},
        {"another layout of the same keys", "{\"num_coins\": 1, \"first_start_day\": \"2024-05-10\"}", [](Prefs&) {}, true},
        {"a key that reads as missing", "{\"num_coins\": 1, \"bad\": null}", [](Prefs&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        if (!c.file.empty()) std::ofstream(path) << c.file;
        FailingOps ops;
        Prefs p(path, ops);
        testing::internal::CaptureStderr();
        p.Load();
        c.change(p);
        // From here on a save that tries to write fails at once, so the result of Save tells
        // whether it tried.
        ops.failAt = FailingOps::Step::Create;
        EXPECT_EQ(p.Save(), !c.writes);
        testing::internal::GetCapturedStderr();
        // Holds in either case, because a write that was tried did not get past creating its temp
        // file.
        EXPECT_EQ(fs::exists(path) ? ReadFile(path) : "", c.file) << "the file is as it was";
        // Once written, the same values again write nothing.
        ops.failAt = FailingOps::Step::None;
        EXPECT_TRUE(p.Save());
        ops.failAt = FailingOps::Step::Create;
        // Creating fails again, so a true result means that this save did not try to write.
        EXPECT_TRUE(p.Save());
    }
}

}  // namespace
