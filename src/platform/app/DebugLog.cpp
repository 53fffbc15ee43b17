/*
 * Keeps a bounded list of text lines and hands each new one to the listeners in the order they
 * were added. Both live in one engine service, so they go together when the engine does.
 */
#include "platform/app/DebugLog.h"

#include <utility>

#include "platform/app/Engine.h"

namespace {
struct LogState {
    std::vector<std::string> lines;
    std::vector<std::pair<int, DebugLog::Listener>> listeners;
    int nextId = 1;
};
// The application's log: it goes with the engine.
LogState& State() { return Engine::Service<LogState>(); }
}  // namespace

void DebugLog::Write(std::string_view line) {
    LogState& s = State();
    // At the 2000-line cap the oldest line goes first, so Lines() stays in order of writing.
    if (s.lines.size() >= MaxKept) s.lines.erase(s.lines.begin());
    s.lines.emplace_back(line);
    // Copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(s.lines.back());
}

int DebugLog::AddListener(Listener listener) {
    LogState& s = State();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    // Ids count up from 1 and are not reused, so a stale id removes nothing.
    return s.nextId++;
}

void DebugLog::RemoveListener(int id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

const std::vector<std::string>& DebugLog::Lines() { return State().lines; }

void DebugLog::Clear() { State().lines.clear(); }
