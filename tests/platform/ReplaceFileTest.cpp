// The atomic, durable replace that best runs and saved replays are written
// with: a power cut at any step of it, in any way the disk can land what was
// not yet synced, leaves the old file whole or the new one, never a mix.
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/ReplaceFile.h"
#include "support/MemoryDisk.h"

TEST(ReplaceFile, EveryPowerCutLeavesTheOldFileOrTheNew) {
    const std::string path = "/data/best-runs/Stage1.replay";
    const std::string oldText(300, 'o'), newText = std::string(500, 'n') + "\n";
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "the first write" : "over an old file");
        MemoryDisk disk(first ? MemoryDisk::Image{} : MemoryDisk::Image{{path, oldText}});
        int cuts = 0, broken = 0;
        disk.onStep = [&](const char*) {
            for (const auto& image : disk.PowerCuts()) {
                ++cuts;
                const auto it = image.find(path);
                const std::string got = it == image.end() ? std::string() : it->second;
                if (got != newText && got != (first ? std::string() : oldText)) ++broken;
                if (it == image.end() && !first) ++broken;
            }
        };
        std::string why;
        ASSERT_TRUE(ReplaceFile(path, newText, why, disk)) << why;
        disk.onStep = nullptr;
        EXPECT_GT(cuts, 5);
        EXPECT_EQ(broken, 0);
        EXPECT_EQ(disk.PendingCount(), 0u) << "the new file is on the disk once it returns";
        EXPECT_EQ(disk.Now().at(path), newText);
    }
}
