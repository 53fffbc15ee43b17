/*
 * Runs the game with different command lines and judges it from outside, by its exit status, its
 * error output, its JSON report and the prefs.json it leaves. Each test gets a fresh data folder
 * from the fixture, and a test that needs earlier progress writes prefs.json there before the run.
 * Runs that must succeed and report mostly go through Report, while those that expect an error
 * call RunGame directly. The statuses are kept apart: 2 for arguments and input scripts, 3 for
 * settings and scenes, 4 for output that fails at the end. The two tables near the end feed one
 * broken setting or scene at a time through a shared test body.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/DateText.h"
#include "platform/time/DeviceClock.h"
#include "platform/prefs/Prefs.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { dataDir = TestEngine::MakeTempDir("updraft-cli"); }
    // The error_code overload keeps a folder that cannot be removed from throwing out of the
    // teardown, so cleaning up cannot fail a test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    // The fixed arguments come first and `extra` after them. The report goes to standard output
    // through "-", so it can be parsed straight from r.out. The status check does not stop the
    // function: if a failed run printed no JSON, json::parse throws, which also fails the test,
    // with the error text already recorded.
    json Report(const std::vector<std::string>& extra, const std::string& input = std::string()) {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--seed", "7", "--report", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const GameRun r = RunGame(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(r.out);
    }
    std::string dataDir;
};

// Each comparison adds 0 or 1. Names match exactly, case included, so "LEVEL_START" and
// "level_start" are counted apart. The report must hold "events", because reading a missing key of
// a const json is undefined.
int CountEvents(const json& report, const std::string& name) {
    int n = 0;
    for (const auto& e : report["events"]) n += e["name"] == name;
    return n;
}

TEST_F(CommandLine, AHeadlessRunReportsTheStartOfLevelOne) {
    const json r = Report({"--seconds", "5"});
    // Without --dt a frame is 1/60 s, so 5 s give 300 frames. The fixed step is 0.02 s, so the
    // same 5 s give 250 steps: the two counters advance at different rates and must not be mixed
    // up.
    EXPECT_EQ(r["frames"], 300);
    EXPECT_EQ(r["fixed_steps"], 250);
    EXPECT_NEAR(r["game_time"].get<double>(), 5.0, 1e-3);
    EXPECT_EQ(r["seed"], 7);
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["level_index"], 0);
    EXPECT_EQ(r["stage"], 0);
    EXPECT_EQ(r["stage_count"], 3);
    // No input script is given, so nothing has started the flight after five seconds.
    EXPECT_EQ(r["outcome"], "waiting");
    EXPECT_EQ(CountEvents(r, "LEVEL_START"), 1);
    EXPECT_EQ(CountEvents(r, "level_start"), 1);
    for (const char* field : {"version", "wall_time", "scores", "gems", "rings", "events", "log"})
        EXPECT_TRUE(r.contains(field)) << field;
}

TEST_F(CommandLine, ASecondRunOnTheSameDataKeepsEveryStoredValue) {
    {
        // The inner block closes the stream, so the file is complete on disk before the game opens
        // it.
        std::ofstream prefs(dataDir + "/prefs.json");
        prefs << R"({"curr_level": 2, "level_Index": 3, "best_scores": 9, "num_coins": 40, "sfx_mute": 1})";
    }
    // The report is not needed here, but Report still checks that the run ended with status 0.
    // This first run may add keys of its own to the file, which is why its result, and not the
    // seeded text, is the base for comparing keys below.
    Report({"--frames", "10"});
    const json after1 = json::parse(std::ifstream(dataDir + "/prefs.json"));
    const json r2 = Report({"--frames", "10"});
    const json after2 = json::parse(std::ifstream(dataDir + "/prefs.json"));
    EXPECT_EQ(r2["level"], 2);
    EXPECT_EQ(r2["level_index"], 3);
    for (const char* key : {"curr_level", "level_Index", "best_scores", "num_coins", "sfx_mute"}) {
        EXPECT_EQ(after1[key], after2[key]) << key;
    }
    // Comparing the two runs with each other would miss a value that the first one had already
    // changed, so these two are also held against the numbers seeded above.
    EXPECT_EQ(after2["best_scores"], 9);
    EXPECT_EQ(after2["num_coins"], 40);
    // One direction only: the second run may add keys but may not drop one.
    for (const auto& [key, value] : after1.items()) EXPECT_TRUE(after2.contains(key)) << key;
}

TEST_F(CommandLine, ALongHeadlessRunStoresNoTrustedTimeAheadOfTheWallClock) {
    // Ten simulated minutes take about a second: the stored time follows the second.
    const LocalDateTime before = DeviceClock::Current().LocalNow();
    const json r = Report({"--seconds", "600"});
    const LocalDateTime after = DeviceClock::Current().LocalNow();
    ASSERT_NEAR(r["game_time"].get<double>(), 600.0, 0.1);
    const json prefs = json::parse(std::ifstream(dataDir + "/prefs.json"));
    const auto stored = DateText::ParseDateTime(prefs["last_game_time"].get<std::string>());
    ASSERT_TRUE(stored) << prefs.dump();
    // If the stored time followed the game time, it would lie nearly ten minutes past `after`. The
    // floor on the lower bound allows for a stored time cut to whole seconds: with `before` at
    // 100.7 a stored 100 still passes.
    EXPECT_LE(stored->seconds, after.seconds);
    EXPECT_GE(stored->seconds, std::floor(before.seconds));
}

TEST_F(CommandLine, BadArgumentsGiveTheUsageAndStatusTwo) {
    // Each entry is a complete argument list and needs at least one element, as args[0] labels a
    // failure. The safe-area cases have three numbers, a negative fourth and five numbers. The two
    // report cases name a missing folder and a folder itself: paths that cannot be opened count as
    // bad arguments, unlike a report that fails while being written at the end, which is status 4.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames", "10", "--seconds", "2"},
        {"--dt", "0"},
        {"--dt", "1e-30"},  // a run of any length would never end
        {"--seconds", "1e30"},
        {"--frames", "many"},
        {"--input"},
        {"--max-fps", "-1"},
        {"--max-fps", "fast"},
        {"--safe-area", "10,20,30"},
        {"--safe-area", "10,20,30,-4"},
        {"--safe-area", "10,20,30,40,50"},
        {"--report", "/no/such/folder/report.json"},
        {"--report", "/tmp"},
    };
    for (const auto& args : cases) {
        // The case's arguments are passed alone, without --headless or a data folder, so the run
        // has to end at the arguments.
        const GameRun r = RunGame(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("usage: updraft"), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, ABadInputScriptIsStatusTwoWithItsLine) {
    const struct {
        const char* name;
        // A std::string, unlike the other fields, because one script holds a NUL byte. That case
        // passes an explicit length, as a plain literal would be taken to end at the NUL.
        std::string script;
        const char* says;
    } cases[] = {
        {"an unknown action", "0.5 press\n1.0 jump\n", "<stdin>:2: unknown action \"jump\""},
        {"a hexadecimal time", "0.5 press\n0x1p1 release\n", "<stdin>:2: expected a game time"},
        {"a time that is not a number", "nan press\n", "<stdin>:1: expected a game time"},
        {"a NUL byte", std::string("0.5 press\n1.0\0 release\n2.0 press\n", 28), "<stdin>:2: a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--input", "-"}, c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    const struct {
        const char* input;
        const char* says;
    } files[] = {
        {"", "is a folder"},
        // A device that never ends is read no further than a script can be.
        {"/dev/zero", "/dev/zero: larger than 8388608 bytes"},
    };
    for (const auto& f : files) {
        // An empty `input` stands for the data folder, whose path is known only at run time. It
        // exists and can be named, but it is no file to read a script from.
        const std::string input = *f.input ? f.input : dataDir;
        // A system without /dev/zero skips that case.
        if (!fs::exists(input)) continue;
        const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--input", input});
        EXPECT_EQ(r.status, 2) << input;
        EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
    }
    // 9u << 20 is 9437184 bytes, above the limit of 8388608 (8 << 20). The text is nothing but
    // newlines, so the size is all the message can complain about. Unlike /dev/zero, this input
    // does end, and it arrives through standard input.
    const GameRun big = RunGame({"--headless", "--data-dir", dataDir, "--input", "-"}, std::string(9u << 20, '\n'));
    EXPECT_EQ(big.status, 2);
    EXPECT_NE(big.err.find("<stdin>: larger than 8388608 bytes"), std::string::npos) << big.err;
}

TEST_F(CommandLine, AClickPathThatIsNotUtf8IsSaidInTheReportLikeAnyOther) {
    const std::string script = dataDir + "/clicks.txt";
    // \xff and \xfe can never occur in UTF-8, and \xc3 starts a two-byte character whose second
    // byte is missing. Binary mode writes the bytes as they are, and the temporary stream closes
    // at the end of the statement, before the game reads the file.
    std::ofstream(script, std::ios::binary) << "0.5 click UI/\xff\xfe/Bad\n0.6 click UI/\xc3\n";
    // One second of game time, so both clicks, at 0.5 and 0.6, come due before the run ends.
    const json r = Report({"--seconds", "1", "--input", script});
    int said = 0;
    for (const auto& line : r["log"]) {
        const std::string text = line.get<std::string>();
        // \xef\xbf\xbd is U+FFFD, the replacement character. The first path has two bad bytes and
        // shows two of them, the second has one and shows one. Without the replacement the report
        // could not be valid JSON text.
        said += text == "input: no control at \"UI/\xef\xbf\xbd\xef\xbf\xbd/Bad\"" || text == "input: no control at \"UI/\xef\xbf\xbd\"";
    }
    EXPECT_EQ(said, 2) << r["log"].dump();
}

TEST_F(CommandLine, AReportThatCannotBeWrittenAtTheEndIsStatusFour) {
    // /dev/full can be opened, but each write to it fails as if the disk were full. The path
    // therefore passes the check at the start, and the failure appears only when the report is
    // written.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--frames", "3", "--report", "/dev/full"});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("cannot write the report to /dev/full"), std::string::npos) << r.err;
}

TEST_F(CommandLine, AFileSizeLimitReadsAsAFullDisk) {
    // 2 blocks of the shell's ulimit: the save fits, the events and the report do not.
    const std::string cmd = "ulimit -f 2 && exec '" + std::string(UPDRAFT_BIN) + "' --headless --data-dir '" + dataDir +
                            "' --frames 30 --report '" + dataDir + "/report.json' 2>'" + dataDir + "/err'";
    const int raw = std::system(("sh -c \"" + cmd + "\"").c_str());
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. The game has
    // to outlive it and report the failed write through its status.
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 4);
    std::stringstream err;
    err << std::ifstream(dataDir + "/err").rdbuf();
    EXPECT_NE(err.str().find("events: cannot write"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("cannot write the report"), std::string::npos) << err.str();
    // The key is not seeded by this test, so finding it shows that the game wrote the save and
    // that the file is whole enough to parse.
    EXPECT_TRUE(json::parse(std::ifstream(dataDir + "/prefs.json")).contains("first_start_day")) << "the save itself fits";
}

TEST_F(CommandLine, ASecondGameOnTheSameDataFolderPlaysWithoutSavingAndSaysSo) {
    const std::string prefs = dataDir + "/prefs.json";
    std::ofstream(prefs) << R"({"num_coins": 40, "curr_level": 2})";
    // Parsed and dumped again, so that the later comparison is about keys and values and not about
    // spacing.
    const std::string before = json::parse(std::ifstream(prefs)).dump();
    {
        // Must stay alive until the game below has ended, since it is what makes that game the
        // second one. The closing brace destroys it, and only then can the run after the block
        // find the folder free.
        Prefs first(prefs);  // the first game, still running
        first.Load();
        const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--frames", "10", "--report", "-"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("another copy of the game is using " + prefs + "; this one plays without saving"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(json::parse(r.out)["level"], 2) << "it still plays the player's progress";
        // A normal run adds "first_start_day", so even a save that changed no seeded value would
        // show here.
        EXPECT_EQ(json::parse(std::ifstream(prefs)).dump(), before) << "and leaves the save alone";
    }
    // The same folder again with no other user: the warning must be gone and the save must happen.
    const GameRun alone = RunGame({"--headless", "--data-dir", dataDir, "--frames", "10"});
    EXPECT_EQ(alone.err.find("without saving"), std::string::npos) << alone.err;
    EXPECT_TRUE(json::parse(std::ifstream(prefs)).contains("first_start_day")) << "the folder's own game saves";
}

TEST_F(CommandLine, ABadValueInTheSaveLosesOnlyItsOwnKey) {
    // Three values are bad, each in its own way: `true` where a number belongs, 3000000000 above
    // the 32-bit maximum of 2147483647, and 1e999 beyond what a double can hold. The coins and the
    // skin between them are good and must survive.
    std::ofstream(dataDir + "/prefs.json")
        << R"({"num_coins": 40, "curr_level": true, "best_scores": 3000000000, "skin": 2, "ratio": 1e999})";
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--frames", "10"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* key : {"curr_level", "best_scores", "ratio"})
        EXPECT_NE(r.err.find(std::string("key \"") + key + "\""), std::string::npos) << key << ": " << r.err;
    // One bad value must not cost the player the whole file, so the save may not be set aside as
    // unreadable.
    EXPECT_EQ(r.err.find("moved it aside"), std::string::npos) << r.err;
    const json after = json::parse(std::ifstream(dataDir + "/prefs.json"));
    EXPECT_EQ(after["num_coins"], 40);
    EXPECT_EQ(after["skin"], 2);
    // Cut to 32 bits, 3000000000 would become -1294967296. The key has to be absent, not present
    // with such a number.
    EXPECT_FALSE(after.contains("best_scores")) << "never written back wrapped";
}

// One row of the settings table. `name` becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores. `value` is JSON text, parsed before use: 0.02 is a
// number there, while "\"0.02\"" is a string. `what` is the part of the message that tells this
// fault from others of the same field.
struct BrokenSettings {
    const char* name;
    const char* key;
    const char* value;
    const char* what;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenSettings& c, std::ostream* out) { *out << "\"" << c.key << "\": " << c.value; }

// Adds the parameter to the fixture, so each row also gets its own data folder.
class BrokenProjectSettings : public CommandLine, public ::testing::WithParamInterface<BrokenSettings> {};

// Every other setting as shipped, one replaced.
TEST_P(BrokenProjectSettings, StopTheStartWithStatusThreeNamingTheField) {
    const BrokenSettings& c = GetParam();
    // Starting from the shipped settings leaves the replaced field as the only thing to complain
    // about.
    json settings = json::parse(std::ifstream(TestEngine::AssetsDir() + "/settings/project.json"));
    settings[c.key] = json::parse(c.value);
    const std::string assets = dataDir + "/assets";
    // The new assets folder holds the settings file and nothing else. The start must therefore
    // stop at the settings: going on to a scene would bring a message about a different file.
    fs::create_directories(assets + "/settings");
    const std::string file = assets + "/settings/project.json";
    std::ofstream(file) << settings.dump(1);
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--frames", "5", "--assets", assets});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(file + ": field \"" + c.key + "\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    // Exactly one newline means one line of output. A second message, such as a follow-up error
    // from a later stage, fails the test.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
}

// The last argument names each case after its `name` field, so a failure reads as stepZero or
// gravityHuge and not as an index. The rows cover wrong types, values outside the allowed range
// and, for lists, the index of the bad entry: "[1]" for the 3 in ["Default", 3].
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenProjectSettings,
    ::testing::Values(BrokenSettings{"stepZero", "fixedStep", "0", "above 0"},
                      BrokenSettings{"stepNegative", "fixedStep", "-0.02", "above 0"},
                      BrokenSettings{"stepText", "fixedStep", "\"0.02\"", "expected a number of seconds, found string"},
                      BrokenSettings{"stepsZero", "maxStepsPerFrame", "0", "from 1 to 1000"},
                      BrokenSettings{"stepsFraction", "maxStepsPerFrame", "2.5", "expected an integer"},
                      BrokenSettings{"gravityText", "gravity", "[\"0\", -9.81, 0]", "expected [x, y, z]"},
                      BrokenSettings{"gravityHuge", "gravity", "[0, -1e300, 0]", "out of range"},
                      BrokenSettings{"layerNumber", "layers", "[\"Default\", 3]", "[1]: expected a layer name"},
                      BrokenSettings{"tagNumber", "tags", "[\"Ring\", 3]", "[1]: expected a tag name"},
                      BrokenSettings{"collisionSingle", "collisionOff", "[[\"Default\"]]", "[0]: expected [layer, layer]"},
                      BrokenSettings{"collisionUnknownLayer", "collisionOff", "[[\"Default\", \"Lava\"]]",
                                     "not in \"layers\""}),
    [](const auto& param) { return std::string(param.param.name); });

// One row of the scene table. `node` and `field` are compared in the quoted form the message uses,
// and an empty one leaves its check out, as for text that is not JSON and so has neither.
struct BrokenScene {
    const char* file;   // under tests/data_files
    const char* node;   // expected in the message, or "" when the file as a whole is broken
    const char* field;
    const char* what;
};
void PrintTo(const BrokenScene& c, std::ostream* out) { *out << c.file << ": " << c.what; }

class BrokenScenes : public CommandLine, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, StopTheLoadWithOneMessageAndStatusThree) {
    const BrokenScene& c = GetParam();
    // Rows name their file relative to the test data folder, and the corpus rows climb out of it
    // with "..". The game is given this same string, so the message can be searched for it
    // unchanged.
    const std::string file = std::string(UPDRAFT_TEST_DATA) + "/" + c.file;
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--frames", "5", "--scene", file});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    // Tests the first character: an empty string starts with its terminator, which is false.
    if (*c.node) {
        EXPECT_NE(r.err.find(std::string("node \"") + c.node + "\""), std::string::npos) << r.err;
    }
    if (*c.field) {
        EXPECT_NE(r.err.find(std::string("field \"") + c.field + "\""), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
    // The limit covers the whole message, path included. It matters for rows such as
    // deep_value_of_wrong_type, where the offending value is itself long and only its beginning is
    // expected.
    EXPECT_LT(r.err.size(), 400u) << "no value is printed whole: " << r.err;
}

// The fuzz corpus keeps each fault found in the loader as a case of its own.
#define CORPUS "../fuzz/corpus/scene/"

// CORPUS is joined to the literal after it, so CORPUS "zero_scale.json" is one path. The numbers
// sit just past different limits: 1e999 is beyond a double, 1e+39 fits a double but not a float
// (about 3.4e38), and 3000000000 does not fit a signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(BrokenScene{"broken/not_json.json", "", "", "not valid JSON"},
                      BrokenScene{"broken/unknown_component.json", "Levels/Stage1", "components[0].type", "unknown component \"Levle\""},
                      BrokenScene{"broken/unknown_field.json", "Stage", "Level.m_finishPont", "unknown field"},
                      BrokenScene{"broken/wrong_type.json", "Levels", "LevelManager.m_subLevels", "expected an integer"},
                      BrokenScene{"broken/dangling_reference.json", "Stage/Gate", "Level.m_finishPoint",
                                  "reference \"Stage/Finish\" does not resolve"},
                      BrokenScene{"broken/missing_prefab.json", "Stage/Finish", "prefab", "cannot open"},
                      BrokenScene{"broken/unknown_layer.json", "Ground", "layer", "unknown layer"},
                      BrokenScene{"broken/unknown_tag.json", "Ring", "tag", "unknown tag \"Rnig\""},
                      BrokenScene{"broken/wrong_component_reference.json", "Game", "Game.m_levelManager",
                                  "has no component of the referenced type"},
                      BrokenScene{"broken/skin_model_without_skin.json", "Skins", "SkinBase.m_skinItems",
                                  "_model: \"Hero\" has no Skin"},
                      BrokenScene{CORPUS "number_past_double.json", "Levels/Start", "position[1]", "number 1e999 is out of range"},
                      BrokenScene{CORPUS "field_number_past_double.json", "Camera", "components[0].m_fieldOfView",
                                  "number 1e999 is out of range"},
                      BrokenScene{CORPUS "field_number_past_float.json", "Camera", "Camera.m_farClip", "is out of range"},
                      BrokenScene{CORPUS "int_past_32_bits.json", "Levels", "LevelManager.m_subLevels",
                                  "3000000000 is out of range for an integer"},
                      BrokenScene{CORPUS "layer_past_32_bits.json", "Ground", "layer", "unknown layer"},
                      BrokenScene{CORPUS "children_nested_deep.json", "", "children[0]", "nested deeper than 64 levels"},
                      BrokenScene{CORPUS "deep_value_of_wrong_type.json", "Camera", "Camera.m_depth", "expected an integer, found array [[[["},
                      BrokenScene{CORPUS "required_reference_null.json", "Game", "Game.m_levelManager", "a required reference is not set"},
                      BrokenScene{CORPUS "required_reference_unset.json", "Game", "Game.m_levelManager", "a required reference is not set"},
                      BrokenScene{CORPUS "no_nodes.json", "", "nodes", "a scene needs at least one node"},
                      BrokenScene{CORPUS "zero_scale.json", "Ground", "scale", "is not a usable scale"},
                      BrokenScene{CORPUS "negative_scale.json", "Ground", "scale", "is not a usable scale"},
                      BrokenScene{CORPUS "start_far_away.json", "Levels/Start", "position", "is out of range"},
                      BrokenScene{CORPUS "start_out_of_world.json", "Levels/Start", "position", "at most 100000"},
                      BrokenScene{CORPUS "zero_quaternion.json", "Tilted", "rotation", "a rotation quaternion needs a length above 0"},
                      BrokenScene{CORPUS "zero_stages.json", "Levels", "LevelManager.m_subLevels", "at least one stage"},
                      // Keys of nested values that nothing reads, and material values no shader takes.
                      BrokenScene{CORPUS "burst_key_misspelt.json", "Sparks", "ParticleEmitter.m_bursts",
                                  "[0]: unknown key \"cuont\" of a burst"},
                      BrokenScene{CORPUS "animator_parameter_key_misspelt.json", "Hero", "Animator.m_params",
                                  "[0]: unknown key \"valeu\" of an animator parameter"},
                      BrokenScene{CORPUS "gradient_key_misspelt.json", "Sparks", "ParticleEmitter.m_colorOverLife",
                                  "unknown key \"colour\" of a gradient key"},
                      BrokenScene{CORPUS "material_float_past_float.json", "Ring", "MeshRenderer.m_material",
                                  "number 1e+39 is out of range"},
                      BrokenScene{CORPUS "material_colour_no_shader_reads.json", "Ring", "MeshRenderer.m_material",
                                  "no shader reads a colour \"_Colour\" (_Color, _Color0, _Color1)"},
                      BrokenScene{CORPUS "material_float_no_shader_reads.json", "Ring", "MeshRenderer.m_material",
                                  "no shader reads a float \"_Shine\" (_Glow)"},
                      // Grounds the hero fell through for ever.
                      BrokenScene{CORPUS "ground_of_zero_width.json", "Ground", "MeshCollider", "its mesh has no triangles"},
                      BrokenScene{CORPUS "ground_of_hills_1e30_high.json", "Ground", "MeshCollider", "has no area"},
                      // Seven small prefabs, each of ten copies of the next: a million nodes unbounded.
                      BrokenScene{CORPUS "nodes_multiplied_by_prefabs.json", "Levels/Node", "prefab",
                                  "more than 200000 nodes, prefab copies included"}),
    [](const auto& param) {
        // Cuts the folder and the extension: "broken/not_json.json" becomes "not_json". GoogleTest
        // refuses duplicate names, so a file may not share its base name with one in the other
        // folder, and the base name may hold only letters, digits and underscores.
        std::string n = param.param.file;
        n = n.substr(n.rfind('/') + 1);
        return n.substr(0, n.find('.'));
    });

}  // namespace
