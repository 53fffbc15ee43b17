/*
 * Feeds the stored inputs of a fuzz target to that target once, as ordinary tests with one
 * instance per target name. A target returns an empty string when its rules held, and otherwise
 * the text that the failure shows.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
    const char* target;
};
// Found by the test library when it prints a parameter, so a failure names the corpus directory.
void PrintTo(const Corpus& c, std::ostream* out) { *out << "tests/fuzz/corpus/" << c.target; }

class FuzzCorpus : public ::testing::TestWithParam<Corpus> {};

// Every seed and every input that once broke a loader, in the plain test run
// (and under the sanitizers when the suite runs with them).
TEST_P(FuzzCorpus, EveryInputKeepsTheLoadersRules) {
    const Fuzz::Target target = Fuzz::Find(GetParam().target);
    ASSERT_NE(target, nullptr);
    const fs::path dir = fs::path(UPDRAFT_FUZZ_CORPUS) / GetParam().target;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    // Without this an empty directory would pass unnoticed.
    ASSERT_FALSE(files.empty()) << dir;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(target(ss.str()), "") << f.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Corpus{"scene"}, Corpus{"mesh"}, Corpus{"save"}, Corpus{"input"}, Corpus{"remote"},
                                           Corpus{"wav"}, Corpus{"fields"}, Corpus{"replay"}),
                         [](const auto& param) { return std::string(param.param.target); });

}  // namespace
