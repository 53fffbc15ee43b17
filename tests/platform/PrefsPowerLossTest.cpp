#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "support/MemoryDisk.h"

namespace {

constexpr const char* kPath = "/data/prefs.json";
constexpr int kKeys = 8;

// Texts that grow, so that one generation's file is longer than the last.
std::string Text(int generation) { return "generation " + std::to_string(generation) + std::string(generation * 5, '+'); }

void Fill(Prefs& p, int generation) {
    for (int k = 0; k < kKeys; ++k) {
        p.SetInt("n" + std::to_string(k), generation);
        p.SetString("s" + std::to_string(k), Text(generation));
        p.SetFloat("f" + std::to_string(k), static_cast<float>(generation) * 0.5f);
    }
}

// What a reboot reads from a disk: 0 for an empty store, the generation when
// every key holds it, -1 for anything else (a file moved aside, a mix).
int LoadedGeneration(const MemoryDisk::Image& image) {
    MemoryDisk disk(image);
    Prefs p(kPath, disk);
    testing::internal::CaptureStderr();  // a broken outcome says so; the table counts it
    p.Load();
    testing::internal::GetCapturedStderr();
    if (!p.MovedAsideTo().empty()) return -1;
    if (p.Size() == 0) return 0;
    const int g = p.GetInt("n0", -1);
    if (p.Size() != 3 * kKeys) return -1;
    for (int k = 0; k < kKeys; ++k)
        if (p.GetInt("n" + std::to_string(k), -1) != g || p.GetString("s" + std::to_string(k)) != Text(g) ||
            p.GetFloat("f" + std::to_string(k), -1) != static_cast<float>(g) * 0.5f)
            return -1;
    return g;
}

struct StepOutcomes {
    std::string step;
    size_t disks = 0;
    int old = 0, saved = 0, broken = 0;
};

// Runs `change` (generation 2 over `start`: generation 1, or nothing) and
// cuts the power before it and after each of its steps on the disk, in every way.
std::vector<StepOutcomes> CutAtEachStep(const MemoryDisk::Image& start, bool ignoresSync,
                                        const std::function<void(Prefs&)>& change) {
    const int oldGeneration = start.empty() ? 0 : 1;
    MemoryDisk disk(start);
    disk.ignoresSync = ignoresSync;
    std::vector<StepOutcomes> table;
    auto cut = [&](const char* step) {
        StepOutcomes row{step};
        for (const auto& image : disk.PowerCuts()) {
            ++row.disks;
            const int g = LoadedGeneration(image);
            if (g == oldGeneration) ++row.old;
            else if (g == 2) ++row.saved;
            else ++row.broken;
        }
        table.push_back(row);
    };
    Prefs p(kPath, disk);
    p.Load();
    cut("before the save");
    disk.onStep = cut;
    change(p);
    disk.onStep = nullptr;
    return table;
}

void SaveOnce(Prefs& p) {
    Fill(p, 2);
    EXPECT_TRUE(p.Save());
}

// Each value set and saved on its own, as a write-through property does.
void SaveEachKey(Prefs& p) {
    for (int k = 0; k < kKeys; ++k) {
        p.SetInt("n" + std::to_string(k), 2);
        EXPECT_TRUE(p.Save());
        p.SetString("s" + std::to_string(k), Text(2));
        EXPECT_TRUE(p.Save());
        p.SetFloat("f" + std::to_string(k), 1.0f);
        EXPECT_TRUE(p.Save());
    }
}

MemoryDisk::Image FirstGeneration() {
    MemoryDisk disk;
    Prefs p(kPath, disk);
    Fill(p, 1);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(disk.PendingCount(), 0u) << "a finished save leaves nothing unsynced";
    return disk.Now();
}

void Print(const char* title, const std::vector<StepOutcomes>& table) {
    std::printf("%s\n  %-16s %6s %6s %6s %7s\n", title, "power cut after", "disks", "old", "new", "broken");
    for (const auto& r : table)
        std::printf("  %-16s %6zu %6d %6d %7d\n", r.step.c_str(), r.disks, r.old, r.saved, r.broken);
}

TEST(PrefsPowerLoss, EveryCutAtEveryStepOfASaveLoadsTheOldOrTheNewGeneration) {
    const struct {
        const char* name;
        MemoryDisk::Image start;
    } cases[] = {{"over generation 1", FirstGeneration()}, {"the first save", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = CutAtEachStep(c.start, false, SaveOnce);
        Print(c.name, table);
        ASSERT_EQ(table.size(), 7u) << "before, create, write, flush, close, rename, sync folder";
        for (const auto& row : table) {
            EXPECT_EQ(row.broken, 0) << row.step;
            EXPECT_GT(row.disks, 0u) << row.step;
        }
        EXPECT_EQ(table.front().saved, 0) << "nothing of the new generation before the save";
        EXPECT_EQ(table.back().old, 0) << "once the folder is synced the new generation stays";
        EXPECT_EQ(table.back().saved, 1);
    }
}

// The layer finds the fault it is for: a disk that drops syncs loses the store.
TEST(PrefsPowerLoss, ADiskThatIgnoresSyncsCanLeaveABrokenStore) {
    const auto table = CutAtEachStep(FirstGeneration(), true, SaveOnce);
    Print("a disk that ignores syncs", table);
    int broken = 0;
    for (const auto& row : table) broken += row.broken;
    EXPECT_GT(broken, 0);
}

// Keys that belong together, each saved at once by its own setter: alone, a
// cut between two of those saves leaves a mix of the generations; inside a
// transaction the whole change is one save.
TEST(PrefsPowerLoss, ATransactionOfManySavesLoadsAsBeforeOrAfterAtEveryCut) {
    const struct {
        const char* name;
        bool inTransaction;
    } cases[] = {{"each key saved alone", false}, {"in one transaction", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = CutAtEachStep(FirstGeneration(), false, [&](Prefs& p) {
            if (!c.inTransaction) return SaveEachKey(p);
            Prefs::Transaction t(p);
            SaveEachKey(p);
            EXPECT_TRUE(t.Commit());
        });
        int old = 0, saved = 0, broken = 0;
        for (const auto& row : table) old += row.old, saved += row.saved, broken += row.broken;
        std::printf("%s: %zu cut points, disks: %d old, %d new, %d neither\n", c.name, table.size(), old, saved, broken);
        EXPECT_GT(old, 0);
        EXPECT_EQ(table.back().saved, 1) << "the whole change lands in the end";
        if (c.inTransaction) {
            EXPECT_EQ(broken, 0);
            EXPECT_EQ(table.size(), 7u) << "one save: before, create, write, flush, close, rename, sync folder";
        } else {
            EXPECT_GT(broken, 0) << "the layer sees the mix it is there to rule out";
        }
    }
}

}  // namespace
