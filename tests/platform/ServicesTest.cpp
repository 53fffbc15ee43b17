/*
 * Checks whose life a service shares: the running engine's, or the process's when there is none.
 * Counter shows whether an instance is fresh, while Early and Late write their ends into g_gone,
 * which the order test clears first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> g_gone;

struct Counter {
    int n = 0;
};
struct Early {
    ~Early() { g_gone.push_back("early"); }
};
// Asks for Early while it is made: Early is in place first, so it goes last.
struct Late {
    Late() { Engine::Service<Early>(); }
    ~Late() { g_gone.push_back("late"); }
};

TEST(Services, OneOfEachKindForTheEnginesLifeAndAFreshOneWithTheNext) {
    TestEngine t(false);
    Engine::Service<Counter>().n = 3;
    EXPECT_EQ(Engine::Service<Counter>().n, 3) << "the same one each time";
    t.Restart();
    EXPECT_EQ(Engine::Service<Counter>().n, 0) << "a new engine, a new one";
}

TEST(Services, TheyGoWithTheEngineTheLastMadeFirst) {
    g_gone.clear();
    {
        TestEngine t(false);
        Engine::Service<Late>();
        EXPECT_TRUE(g_gone.empty());
    }
    EXPECT_EQ(g_gone, (std::vector<std::string>{"late", "early"}));
}

TEST(Services, WithoutAnEngineTheProcessHoldsItsOwn) {
    ASSERT_FALSE(Engine::Exists());
    Engine::Service<Counter>().n = 5;
    {
        TestEngine t(false);
        // The engine's Counter starts at 0 while the process's one keeps its 5, which is found
        // again once t is gone.
        EXPECT_EQ(Engine::Service<Counter>().n, 0) << "the engine's, not the process's";
    }
    EXPECT_EQ(Engine::Service<Counter>().n, 5);
}

}  // namespace
