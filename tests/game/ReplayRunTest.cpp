// A run recorded as it was flown plays back the same: whatever the frames
// were on either side, and after a restart that left moving slabs in mid
// swing (and ended the hero's timed calls of the run before).
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSetup.h"
#include "data/Stats.h"
#include "game/BestRuns.h"
#include "game/CarriedState.h"
#include "game/CarriedStates.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ReplayPlayer.h"
#include "game/RunRecorder.h"
#include "platform/app/InputScript.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

void PrintTo(const Replay::Carried& c, std::ostream* os) { *os << c.path << " " << c.words; }

namespace {

// How a run stands at its end.
struct End {
    std::string outcome;
    int rings = 0, gems = 0;
    glm::vec3 hero{0.0f};
    std::vector<Replay::Carried> carried;
};

End Now() {
    const Game* game = Game::Instance();
    return {game->Outcome(), Stats::Instance().rings(), Stats::Instance().gems(), game->m_hero->HeroPosition(),
            CarriedStates::Save()};
}

void ExpectSame(const End& got, const End& want, const std::string& what) {
    EXPECT_EQ(got.outcome, want.outcome) << what;
    EXPECT_EQ(got.rings, want.rings) << what;
    EXPECT_EQ(got.gems, want.gems) << what;
    EXPECT_EQ(got.hero, want.hero) << what << ": the hero ends elsewhere";
    EXPECT_EQ(got.carried, want.carried) << what << ": the moving objects end elsewhere";
}

void LoadGame(TestEngine& t) { t.engine().LoadScene(t.engine().AssetPath("scenes/main.json")); }

// The loaded game as the command line starts it to record, at a stage.
void StartRecording(TestEngine& t, int level, int stage) {
    ASSERT_EQ(LevelManager::Instance()->StartAt(level, stage), "");
    t.engine().AdoptSystem(std::make_unique<RunRecorder>(t.engine()));
}

// Plays `replay` in a game of its own, in frames of `dt`, to its end.
End Play(const Replay& replay, float dt) {
    TestEngine t;
    LoadGame(t);
    const std::string file = t.dataDir() + "/run.replay";
    std::ofstream(file) << replay.Write();
    EXPECT_EQ(GameSetup::LoadReplay(file, t.engine().Config().assetsDir), "");
    EXPECT_EQ(GameSetup::PlayReplay(false), "");
    const ReplayPlayer* player = ReplayPlayer::Current();
    for (int frames = 0; player && !player->Done() && frames < 200000; ++frames) t.engine().Frame(dt, dt);
    EXPECT_TRUE(player && player->Done() && player->Failure().empty()) << (player ? player->Failure() : "no player");
    return Now();
}

// Frames of 11 to 25 ms, as a window that stutters gives them.
float Jittered(uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    return 1.0f / 90.0f + static_cast<float>(x >> 8) / 16777216.0f * (1.0f / 40.0f - 1.0f / 90.0f);
}

// A stage with an object that carries its state over a restart (a moving slab), as level and stage.
std::optional<std::pair<int, int>> StageWithCarriedState() {
    const LevelManager& levels = *LevelManager::Instance();
    for (int level = 1; level <= static_cast<int>(levels.m_subLevels.size()); ++level)
        for (int stage = 0; stage < levels.StageCount(level); ++stage) {
            Level* l = levels.StageObjectOf(level, stage);
            if (!l) continue;
            // A stage out of play may hold no objects until it is built.
            const bool built = l->HasContent();
            if (!built) l->BuildContent();
            std::vector<CarriedState*> found;
            l->GetNode()->GetComponentsInChildren(found, true);
            if (!built) l->ReleaseContent();
            if (!found.empty()) return std::make_pair(level, stage);
        }
    return std::nullopt;
}

}  // namespace

TEST(ReplayedRun, PlaysTheSameWhateverTheFramesOnEitherSide) {
    const std::string script = ReadTextFile(fs::path(TestEngine::AssetsDir()).parent_path().string() + "/tests/web/first_stage.txt");
    Replay replay;
    End flown;
    {
        TestEngine t;
        LoadGame(t);
        StartRecording(t, 1, 0);
        InputScript input;
        ASSERT_EQ(input.Parse(script, "first_stage.txt"), "");
        t.engine().SetInputPump([&] { input.Apply(t.engine().GetClock().TimePrecise(), t.engine().GetInput()); });
        uint32_t x = 12345;
        while (t.engine().GetClock().TimePrecise() < 23.0) {
            const float dt = Jittered(x);
            t.engine().Frame(dt, dt);
        }
        flown = Now();
        replay = *RunRecorder::Current()->LastRun();
        // The next run ends this one, the stage's first finish: its best run.
        Game::Instance()->Restart();
        EXPECT_EQ(BestRuns(t.dataDir() + "/best-runs").Get("Stage1", replay.game, replay.stages), replay);
    }
    EXPECT_EQ(replay.outcome, "stage_finished") << "the script flies through the stage";
    EXPECT_LT(replay.Write().size(), 1500u) << "a stage's replay is a small document";
    ExpectSame(Play(replay, 1.0f / 60.0f), flown, "frames of 1/60 s");
    ExpectSame(Play(replay, 0.02f), flown, "frames of one physics step");
    ExpectSame(Play(replay, 1.0f / 33.0f), flown, "frames of 1/33 s");
}

TEST(ReplayedRun, AfterARestartKeepsTheSlabsSwingAndNoneOfTheRunBeforesCalls) {
    Replay replay;
    End flown;
    {
        TestEngine t;
        LoadGame(t);
        const auto where = StageWithCarriedState();
        ASSERT_TRUE(where) << "no stage has a moving object";
        StartRecording(t, where->first, where->second);
        FlightBot bot(t);
        bot.Wait(1.0);
        bot.Tap();       // the first run jumps ...
        bot.Wait(1.3);   // ... and is restarted before its dive is allowed
        Game::Instance()->Restart();
        bot.Wait(0.9);   // the slabs swing on meanwhile
        bot.FlyStage(25.0);
        // A finish box lifts its hero in frames of its own: let it end.
        bot.Wait(6.0);
        flown = Now();
        replay = *RunRecorder::Current()->LastRun();
    }
    EXPECT_FALSE(replay.carried.empty());
    EXPECT_EQ(replay.pending, std::vector<std::string>{}) << "the restart ended the first run's dive call";
    ExpectSame(Play(replay, 1.0f / 45.0f), flown, "frames of 1/45 s");
}
