#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's debug log, one for the application's run (an engine service).
// Every part writes to it; whoever shows or reports the lines (the on-screen
// label, the run report) listens to it.
class DebugLog {
public:
    using Listener = std::function<void(const std::string&)>;

    static void Write(std::string_view line);
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // The last lines written, oldest first (bounded).
    static const std::vector<std::string>& Lines();
    static void Clear();
    static constexpr size_t MaxKept = 2000;
};
