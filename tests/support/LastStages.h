#pragma once
#include <string>

#include <gtest/gtest.h>

#include "support/TestEngine.h"

class FakeRunUi;
class Game;
class Hero;
class LevelManager;
class Node;

// The shipped main scene with one of its stage objects played as a level's
// last stage (as every object is, in some level, once play wraps around):
// the landing platform, its finish boxes and the shower are there. A fake UI
// records the windows asked for and gives the crystals a HUD to fly into.
class LastStages {
public:
    static constexpr int StageCount = 6;

    LastStages();
    // Restarts the run on stage object `index` as a one-stage level.
    void Play(int index);
    Game& game() { return *m_game; }
    Hero& hero() { return *m_hero; }
    LevelManager& levels() { return *m_levels; }
    FakeRunUi& ui() { return *m_ui; }
    TestEngine& test() { return m_t; }
    Node& Finish();
    Node& Platform();
    // Physics steps of the game's own 0.02 s, one a frame.
    void Steps(int count);
    double Time();

private:
    TestEngine m_t;
    Game* m_game = nullptr;
    Hero* m_hero = nullptr;
    LevelManager* m_levels = nullptr;
    FakeRunUi* m_ui = nullptr;
};

// A table of cases on one shipped scene, built once for the whole suite.
template <class Param>
class LastStagesSuite : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() { stages = new LastStages(); }
    static void TearDownTestSuite() {
        delete stages;
        stages = nullptr;
    }
    static inline LastStages* stages = nullptr;
};
