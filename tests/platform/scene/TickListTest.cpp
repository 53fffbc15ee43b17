#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/scene/TickList.h"

namespace {

// A component with a slot of its own, so the test needs none of the scene's.
struct Ticking : Component {
    int slot = -1;
    size_t id = 0;
};

struct Fixture {
    explicit Fixture(size_t n) {
        for (size_t i = 0; i < n; ++i) {
            items.push_back(std::make_unique<Ticking>());
            items.back()->id = i;
            list.Add(items.back().get());
        }
    }
    std::vector<size_t> Walk() {
        std::vector<size_t> seen;
        list.Run([&](Component* c) {
            seen.push_back(static_cast<Ticking*>(c)->id);
            return true;
        });
        return seen;
    }
    std::vector<std::unique_ptr<Ticking>> items;
    TickList list{static_cast<int Component::*>(&Ticking::slot)};
};

TEST(TickList, WalksWhatStaysInTheOrderItJoined) {
    Fixture f(6);
    f.list.Remove(f.items[1].get());
    f.list.Remove(f.items[4].get());
    f.list.Remove(f.items[4].get());  // twice is once
    EXPECT_EQ(f.list.Size(), 4u);
    EXPECT_EQ(f.Walk(), (std::vector<size_t>{0, 2, 3, 5}));
    f.list.Add(f.items[1].get());  // back in, at the end
    f.list.Add(f.items[1].get());
    EXPECT_EQ(f.Walk(), (std::vector<size_t>{0, 2, 3, 5, 1}));
    EXPECT_FALSE(f.list.Contains(f.items[4].get()));
    EXPECT_TRUE(f.list.Contains(f.items[1].get()));
}

TEST(TickList, LeavingDuringAWalkSkipsWhatLeftAndKeepsTheRest) {
    Fixture f(8);
    std::vector<size_t> seen;
    f.list.Run([&](Component* c) {
        const size_t id = static_cast<Ticking*>(c)->id;
        seen.push_back(id);
        if (id == 2) {
            for (size_t k : {0, 1, 3, 4, 5}) f.list.Remove(f.items[k].get());  // before and after it, most of the list
            f.list.Add(f.items[0].get());                                          // and one back in, to be walked too
        }
        return id != 6;  // answering false leaves
    });
    EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 2, 6, 7, 0}));
    EXPECT_EQ(f.Walk(), (std::vector<size_t>{2, 7, 0}));
}

// Switching a stage off removes thousands at once: each removal must cost
// the same, whatever the order, not a pass over the whole list.
TEST(TickList, ManyLeavingMoveAtMostOneSlotEach) {
    constexpr size_t n = 20000;
    const struct {
        const char* order;
        size_t (*pick)(size_t k);
        size_t count;
    } cases[] = {
        {"in the order they joined", [](size_t k) { return k; }, n},
        {"last first", [](size_t k) { return n - 1 - k; }, n},
        {"every other one", [](size_t k) { return 2 * k; }, n / 2},
        {"all but the last", [](size_t k) { return k; }, n - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        Fixture f(n);
        for (size_t k = 0; k < c.count; ++k) f.list.Remove(f.items[c.pick(k)].get());
        EXPECT_EQ(f.list.Size(), n - c.count);
        EXPECT_LE(f.list.MovedSlots(), c.count);
        const std::vector<size_t> left = f.Walk();
        ASSERT_EQ(left.size(), n - c.count);
        for (size_t i = 1; i < left.size(); ++i) ASSERT_LT(left[i - 1], left[i]) << "the order they joined";
    }
}

}  // namespace
