/*
 * Runs each asset generator into an empty temporary folder and compares every file it leaves there
 * with the one at the same relative path under assets. The table holds the commands, the
 * parameterized test fills in the folder and runs them, and Differ decides by file type how much
 * difference is allowed. The walk goes over the made files, so a committed file that no tool
 * writes is not looked at.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/audio/WavFile.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// A tool whose outputs are committed under assets/: it writes them into a
// fresh folder, under the same paths, and each must be the committed file.
struct Tool {
    const char* name;
    std::string command;  // {out} is the folder it writes into
    bool window;          // draws through the renderer: needs a display (Xvfb)
};
// GoogleTest finds this by argument-dependent lookup and prints the tool's name for the parameter
// instead of its raw bytes.
void PrintTo(const Tool& t, std::ostream* os) { *os << t.name; }

std::string Bin(const std::string& tool) { return std::string(UPDRAFT_TOOLS_BIN_DIR) + "/" + tool; }

// The Python commands name their scripts by relative path, so the test has to run from the folder
// that holds tools.
const Tool kTools[] = {
    {"make_ui_sprites", Bin("make_ui_sprites") + " {out}/sprites/ui", false},
    {"make_sounds", Bin("make_sounds") + " {out}/sounds", false},
    {"make_props", "python3 tools/make_props.py --out {out}", false},
    {"make_ui", "python3 tools/make_ui.py --out {out}", false},
    {"make_skins", "python3 tools/make_skins.py --out {out}", false},
    {"make_skin_pictures", Bin("make_skin_pictures") + " " + TestEngine::AssetsDir() + " {out}", true},
    {"make_icon", Bin("make_icon") + " {out}/icons", true},
};

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What differs between a made file and the committed one; empty when none.
// Pictures drawn by the software renderer may round a pixel a shade apart,
// and sounds a sample a step apart: anything more is a change.
std::string Differ(const fs::path& made, const fs::path& committed, bool drawn) {
    if (!fs::exists(committed)) return "not committed";
    const std::vector<uint8_t> a = Bytes(made), b = Bytes(committed);
    // Identical bytes end the comparison for every type. Past this point only drawn PNG and WAV
    // files get a tolerance; anything else ends at "differs".
    if (a == b) return {};
    if (made.extension() == ".png" && drawn) {
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0, c = 0;
        // The last argument asks for four channels whatever the file stores, so both buffers hold
        // width * height * 4 bytes.
        unsigned char* p1 = stbi_load(made.c_str(), &w1, &h1, &c, 4);
        unsigned char* p2 = stbi_load(committed.c_str(), &w2, &h2, &c, 4);
        std::string why;
        if (!p1 || !p2 || w1 != w2 || h1 != h2) {
            why = "not the same size";
        } else {
            size_t off = 0;
            // A channel counts when it is more than 2 apart, and the picture fails when more than
            // one channel in a thousand counts. A 128x128 picture has 65,536 channels, so 65 may
            // be off and 66 fail.
            for (size_t i = 0; i < static_cast<size_t>(w1) * h1 * 4; ++i) off += std::abs(p1[i] - p2[i]) > 2;
            if (off * 1000 > static_cast<size_t>(w1) * h1 * 4) why = std::to_string(off) + " channels of its pixels differ";
        }
        stbi_image_free(p1);
        stbi_image_free(p2);
        return why;
    }
    if (made.extension() == ".wav") {
        WavFile x, y;
        std::string error;
        if (!x.Read(made.string(), error) || !y.Read(committed.string(), error)) return error;
        if (x.samples.size() != y.samples.size() || x.sampleRate != y.sampleRate) return "not the same length";
        for (size_t i = 0; i < x.samples.size(); ++i)
            if (std::abs(x.samples[i] - y.samples[i]) > 1) return "sample " + std::to_string(i) + " differs";
        return {};
    }
    return "differs";
}

class ToolOutputs : public ::testing::TestWithParam<Tool> {};

}  // namespace

TEST_P(ToolOutputs, AreWhatIsCommitted) {
    const Tool& tool = GetParam();
    // Where the tools are expected, a missing xvfb-run is a failure, so the check cannot drop out
    // unnoticed; elsewhere the test is skipped.
    if (tool.window && !HaveXvfb()) {
        if (ToolsExpected()) FAIL() << "xvfb-run is missing although scripts/setup installs xvfb";
        GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): " << tool.name << " draws in a window";
    }
    const std::string out = TestEngine::MakeTempDir("updraft-tool");
    std::string command = tool.command;
    for (size_t at; (at = command.find("{out}")) != std::string::npos;) command.replace(at, 5, out);
    // Made for every tool, needed or not: the walk below counts only regular files, so an empty
    // folder does not matter.
    fs::create_directories(out + "/sprites/ui");
    fs::create_directories(out + "/sounds");
    fs::create_directories(out + "/icons");
    if (tool.window) command = "xvfb-run -a -s \"-screen 0 1280x1280x24\" " + command;
    ASSERT_EQ(std::system((command + " > " + out + "/log.txt 2>&1").c_str()), 0) << command;
    // The log lies in the walked folder and would otherwise be counted as an output and reported
    // as not committed.
    fs::remove(out + "/log.txt");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), out);
        const std::string why = Differ(entry.path(), fs::path(TestEngine::AssetsDir()) / relative, tool.window);
        EXPECT_TRUE(why.empty()) << "assets/" << relative.string() << ": " << why << " (run " << tool.name << " again and commit)";
    }
    // Without this, a tool that exits with 0 but writes no file would pass, as the loop would have
    // nothing to compare.
    EXPECT_GT(files, 0) << tool.name << " wrote nothing";
    fs::remove_all(out);
}

// The tool's name becomes the end of the test's name, so names in the table must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Committed, ToolOutputs, ::testing::ValuesIn(kTools),
                         [](const auto& param) { return std::string(param.param.name); });
