#pragma once

// The number of stages of one level.
struct SubLevels {
    int amount = 3;
};
