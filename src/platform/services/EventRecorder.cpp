/*
 * Records one event in up to three places. Record builds a JSON line from the time, channel, name
 * and parameters, appends it to the file if a path is set, offers it to EventCollector and, when
 * `reported` is true, keeps an Event for the run report. All helpers work on one RecordState held
 * by the engine, so SetFile, Clear and Record share the same path, list and failure flag.
 */
#include "platform/services/EventRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/app/Engine.h"
#include "platform/services/EventCollector.h"
#include "platform/services/ServiceSettings.h"

namespace {
// The application's record: it goes with the engine.
struct RecordState {
    std::vector<EventRecorder::Event> events;
    std::string file;
    bool failureTold = false;
};
RecordState& State() { return Engine::Service<RecordState>(); }
std::vector<EventRecorder::Event>& Events() { return State().events; }
std::string& FilePath() { return State().file; }
bool& FailureTold() { return State().failureTold; }

// Appends one line; a full disk or a bad folder is said once, not at every event.
void Append(const std::string& line) {
    // Cleared so that the message below cannot show a stale error; if nothing sets it, EIO stands
    // in.
    errno = 0;
    std::FILE* f = std::fopen(FilePath().c_str(), "a");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fputs(line.c_str(), f) >= 0;
        // The close comes before `&& ok`, so the file is closed even when the write has failed.
        ok = std::fclose(f) == 0 && ok;  // a full disk shows here, when the buffer goes out
    }
    if (ok || FailureTold()) return;
    FailureTold() = true;
    std::fprintf(stderr, "events: cannot write %s (%s); events still reach the run report\n", FilePath().c_str(),
                 std::strerror(errno ? errno : EIO));
}
}  // namespace

void EventRecorder::Record(const std::string& channel, const std::string& name, nlohmann::ordered_json params, bool reported) {
    if (!ServiceSettings::Get().analytics.enabled) return;  // the player's data goes nowhere
    const double t = Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0;
    nlohmann::ordered_json line;
    line["t"] = t;
    line["channel"] = channel;
    line["name"] = name;
    line["params"] = params;
    const std::string text = line.dump();
    if (!FilePath().empty()) {
        Append(text + "\n");
    }
    EventCollector::Offer(text);
    // The parameters are moved only here, after `line` has taken its copy and has been dumped.
    if (reported) Events().push_back({t, channel, name, std::move(params)});
}

const std::vector<EventRecorder::Event>& EventRecorder::Reported() { return Events(); }

void EventRecorder::SetFile(std::string path) {
    FilePath() = std::move(path);
    // A new path gets its own failure message.
    FailureTold() = false;
}

void EventRecorder::Clear() { Events().clear(); }

nlohmann::ordered_json EventRecorder::ToJson(const EventParams& params) {
    // Made an object at once, so an empty list gives {} and not null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& param : params) std::visit([&](const auto& x) { j[param.first] = x; }, param.second);
    return j;
}
