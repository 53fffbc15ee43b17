// The best run of each stage in the data folder: the better one kept, one a
// stage, bounded, a damaged file set aside with one line, a failed write
// leaving the old best, and the save beside it never touched.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/BestRuns.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

Replay Finished(const std::string& object, int rings, int gems, long outcomeStep, const std::string& outcome = "stage_finished") {
    Replay r;
    r.game = "0.1.0";
    r.stages = "00000000000000aa";
    r.object = object;
    r.events = {{Replay::Event::Kind::Press, 3, {}}};
    r.steps = outcomeStep + 10;
    r.outcome = outcome;
    r.outcomeStep = outcomeStep;
    r.rings = rings;
    r.gems = gems;
    return r;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class BestRunsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        data = TestEngine::MakeTempDir("updraft-best");
        std::ofstream(data + "/prefs.json") << "{\"curr_level\": 3}\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    std::optional<Replay> Kept(BestRuns& best, const std::string& object) { return best.Get(object, "0.1.0", "00000000000000aa"); }
    std::string data;
    std::string folder() const { return data + "/best-runs"; }
};

// A disk on which every replace of a file fails at its rename.
class NoRenames : public FileOps {
public:
    bool Rename(const std::string&, const std::string&) override {
        errno = EIO;
        return false;
    }
};

}  // namespace

TEST_F(BestRunsFolder, KeepsTheBetterFinishedRunOfEachStage) {
    BestRuns best(folder());
    EXPECT_FALSE(best.Offer(Finished("Stage1", 20, 40, 900, "crashed"))) << "a crash passes no stage";
    EXPECT_TRUE(best.Offer(Finished("Stage1", 10, 40, 900)));
    EXPECT_FALSE(best.Offer(Finished("Stage1", 9, 99, 500))) << "fewer rings";
    EXPECT_FALSE(best.Offer(Finished("Stage1", 10, 40, 950))) << "as good but slower";
    EXPECT_TRUE(best.Offer(Finished("Stage1", 10, 41, 990))) << "as many rings, more crystals";
    EXPECT_TRUE(best.Offer(Finished("Stage1", 10, 41, 800))) << "the same, sooner";
    EXPECT_TRUE(best.Offer(Finished("Stage2", 1, 0, 100, "won")));
    EXPECT_EQ(Kept(best, "Stage1"), Finished("Stage1", 10, 41, 800));
    EXPECT_EQ(Kept(best, "Stage2"), Finished("Stage2", 1, 0, 100, "won"));
    EXPECT_FALSE(Kept(best, "Stage3"));
    EXPECT_FALSE(best.Offer(Finished("../prefs", 50, 50, 10))) << "a name is no path";
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(folder())) files += e.path().extension() == ".replay";
    EXPECT_EQ(files, 2u);
    // A run of another version or stage set is no use, and any finished run replaces it.
    Replay old = Finished("Stage2", 30, 30, 10);
    old.game = "0.0.9";
    std::ofstream(folder() + "/Stage2.replay") << old.Write();
    EXPECT_FALSE(Kept(best, "Stage2"));
    EXPECT_TRUE(best.Offer(Finished("Stage2", 1, 0, 100)));
}

TEST_F(BestRunsFolder, SetsADamagedFileAsideWithOneLineAndLeavesTheSave) {
    BestRuns best(folder());
    ASSERT_TRUE(best.Offer(Finished("Stage1", 10, 40, 900)));
    const std::string save = Slurp(data + "/prefs.json");
    const struct {
        const char* name;
        std::string text;
    } damage[] = {{"a cut", Finished("Stage1", 10, 40, 900).Write().substr(0, 100)},
                  {"another stage's run", Finished("Stage9", 10, 40, 900).Write()},
                  {"10 MB", std::string(10 << 20, 'z')}};
    for (const auto& d : damage) {
        SCOPED_TRACE(d.name);
        std::ofstream(folder() + "/Stage1.replay", std::ios::trunc) << d.text;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Kept(best, "Stage1"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("Stage1.replay does not load"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(folder() + "/Stage1.replay"));
        EXPECT_TRUE(best.Offer(Finished("Stage1", 1, 1, 900))) << "a new best takes its place";
    }
    size_t aside = 0;
    for (const auto& e : fs::directory_iterator(folder())) aside += e.path().filename().string().find(".broken-") != std::string::npos;
    EXPECT_EQ(aside, 3u);
    EXPECT_EQ(Slurp(data + "/prefs.json"), save);
}

TEST_F(BestRunsFolder, IsBoundedAndAFailedWriteKeepsTheOldBest) {
    BestRuns best(folder());
    ASSERT_TRUE(best.Offer(Finished("Stage1", 10, 40, 900)));
    const std::string kept = Slurp(folder() + "/Stage1.replay");
    NoRenames failing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BestRuns(folder(), failing).Offer(Finished("Stage1", 20, 40, 900)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot keep the run of Stage1"), std::string::npos);
    EXPECT_EQ(Slurp(folder() + "/Stage1.replay"), kept);
    EXPECT_FALSE(fs::exists(folder() + "/Stage1.replay.tmp"));
    // Other stages' runs up to the cap: a new stage's run is not kept, said once; a kept stage's still improves.
    std::ofstream(folder() + "/Filler.replay") << std::string(BestRuns::MaxTotalBytes - kept.size() - 100, ' ');
    testing::internal::CaptureStderr();
    EXPECT_FALSE(best.Offer(Finished("Stage2", 1, 1, 100)));
    EXPECT_FALSE(best.Offer(Finished("Stage3", 1, 1, 100)));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(best.Offer(Finished("Stage1", 11, 40, 900)));
}

// The ghost's track goes with the best run it was flown in, and flies between its samples.
TEST_F(BestRunsFolder, KeepsTheGhostOfTheBestRunAndNoOther) {
    BestRuns best(folder());
    const Replay run = Finished("Stage1", 10, 40, 900);
    GhostTrack track;
    track.replay = run.Checksum();
    track.samples = {{{0, 30, 0}, 0.0f}, {{0, 31, 4}, -0.5f}, {{0, 33, 8}, -1.0f}};
    ASSERT_TRUE(best.Offer(run, track));
    const auto kept = best.GetGhost("Stage1", "0.1.0", "00000000000000aa");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, track);
    glm::vec3 at;
    float pitch = 0.0f;
    ASSERT_TRUE(kept->At(6.0, at, pitch));  // halfway from the second sample to the third
    EXPECT_EQ(at, glm::vec3(0, 32, 6));
    EXPECT_FLOAT_EQ(pitch, -0.75f);
    EXPECT_FALSE(kept->At(-0.5, at, pitch));
    EXPECT_FALSE(kept->At(8.5, at, pitch)) << "past its last sample the ghost is gone";
    // A ghost left from another run (a crash between the two writes) flies for none.
    const std::string ghost = Slurp(folder() + "/Stage1.ghost");
    ASSERT_TRUE(best.Offer(Finished("Stage1", 12, 40, 900)));
    std::ofstream(folder() + "/Stage1.ghost", std::ios::trunc) << ghost;
    EXPECT_FALSE(best.GetGhost("Stage1", "0.1.0", "00000000000000aa"));
    // A damaged one is set aside like a damaged run.
    std::ofstream(folder() + "/Stage1.ghost", std::ios::trunc) << ghost.substr(0, ghost.size() / 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(best.GetGhost("Stage1", "0.1.0", "00000000000000aa"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Stage1.ghost does not load"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder() + "/Stage1.ghost"));
}
