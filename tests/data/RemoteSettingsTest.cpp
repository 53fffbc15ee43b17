/*
 * Checks the fetch of remote settings against a local HTTP server: what is read before, during and
 * after it, what is kept for the next launch, and which answers and addresses are refused. Start()
 * changes the service settings, lays down a kept document and restarts the engine; frames then run
 * until the completion event appears among the reported events. Values are read through Stats,
 * always with a caller's default, so the number returned shows where it came from. The service
 * settings are global and are reset after each test.
 */
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/Stats.h"
#include "platform/app/DebugLog.h"
#include "platform/services/EventRecorder.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;
// The numbers tell the sources apart: 5 is the kept document, 3 a newly fetched one, 1 the target
// of the redirect, and 99 the default passed by the caller.
constexpr const char* kCached = R"({"inapp_rate_level_android": 5, "url_instargam": "https://example.com/cached"})";

// Owns an engine with its own data directory and a local server; no fetch under test begins until
// a test calls Start().
class RemoteSettings : public ::testing::Test {
protected:
    void TearDown() override { ServiceSettings::Reset(); }

    // The service starts (with Stats) on `url`, over a document kept from an earlier fetch.
    void Start(const std::string& url, const char* cached = kCached) {
        // A changed copy is set as a whole, and before the restart, because the service takes its
        // address and limits when it starts.
        ServiceSettings s = ServiceSettings::Get();
        s.remoteSettings.url = url;
        s.remoteSettings.timeoutSeconds = 0.5f;
        s.remoteSettings.maxBytes = 4096;
        ServiceSettings::Set(s);
        // The file has to be there before the restart reads it. With a null text nothing is
        // written, so the run starts without a kept document.
        if (cached) std::ofstream(t.dataDir() + "/remote_settings.json") << cached;
        t.Restart();
        Stats::Instance();
    }
    // Runs frames until the fetch's completion has been told; returns the longest frame.
    double RunToCompletion() {
        return t.FramesUntil([this] { return Completion() != nullptr; });
    }
    // The pointer leads into the recorder's list, so tests ask again after running more frames
    // instead of holding on to it.
    const EventRecorder::Event* Completion() const {
        for (const auto& e : EventRecorder::Reported())
            if (e.name == "REMOTE_SETTINGS_UPDATED") return &e;
        return nullptr;
    }

    TestEngine t;
    LoopbackHttpServer server;
};

// One answer of the server and everything that must follow from it, in the event, the log and the
// value read.
struct FetchCase {
    const char* name;
    LoopbackHttpServer::Answer answer;
    // The code told in the completion event, which is not always the HTTP status: an answer of 200
    // whose body is refused counts as 0, as do a timeout and a refused redirect.
    int response;
    bool fromServer;
    // True only if the fetched document differs from the kept one; fetching kCached again gives
    // false.
    bool changed;
    int level;  // "inapp_rate_level_android" read after the completion
    const char* logged;
};
// Lets GoogleTest print a case by its name in failure messages.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the plain fixture, so the single tests and the table of answers share
// Start() and RunToCompletion().
class RemoteFetch : public RemoteSettings, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(RemoteFetch, EndsInOneCompletionWithValidValuesAndNoFrameWaits) {
    const FetchCase& c = GetParam();
    LoopbackHttpServer::Answer answer = c.answer;
    // The server's address is known only at run time, so the table writes "ok" and the real
    // address is filled in here.
    if (answer.location == "ok") answer.location = server.Url("/ok");
    server.Route("/settings", answer);
    // Serves a level that no case expects, so a followed redirect would show in the value as well
    // as in the list of requests.
    server.Route("/ok", {200, R"({"inapp_rate_level_android": 1})"});
    Start(server.Url("/settings"));
    Stats& stats = Stats::Instance();
    EXPECT_EQ(stats.GetRemoteInt("inapp_rate_level_android", 99), 5) << "the kept value serves until the fetch ends";

    const double longest = RunToCompletion();
    const EventRecorder::Event* done = Completion();
    ASSERT_NE(done, nullptr);
    // Well under the 0.5 s timeout, so a frame that blocked until the fetch gave up would fail
    // here.
    EXPECT_LT(longest, 0.1) << "a frame waited for the network";
    RecordProperty("longest_frame_us", static_cast<int>(longest * 1e6));
    // The ordered type keeps the keys as written, so comparing the dumps checks their order along
    // with their values.
    const nlohmann::ordered_json expected = {{"from_server", c.fromServer}, {"settings_changed", c.changed}, {"response", c.response}, {"day", 0}};
    EXPECT_EQ(done->params.dump(), expected.dump());
    EXPECT_EQ(stats.IsRemoteConfigUpdated(), c.response == 200);
    EXPECT_EQ(stats.GetRemoteInt("inapp_rate_level_android", 99), c.level);
    EXPECT_EQ(TestEngine::LogLinesWith(c.logged), 1) << c.logged;
    for (const auto& r : server.Requests()) EXPECT_NE(r.path, "/ok") << "a redirect to plain http was followed";
    // The restart begins a new fetch, but the value is read before any frame runs, so it comes
    // from the kept file: 3 after a good answer, still 5 after a failed one.
    t.Restart();
    EXPECT_EQ(Stats::Instance().GetRemoteInt("inapp_rate_level_android", 99), c.level) << "the last good document is kept";
}

const std::string kHuge = R"({"padding": ")" + std::string(10000, 'x') + R"("})";
// Within the size limit, and far past the nesting of any data file the game reads.
std::string Nested(int levels) { return R"({"inapp_rate_level_android": 3, "a": )" + std::string(levels, '[') + std::string(levels, ']') + "}"; }

// Each refused answer is built to meet one limit. Nested(2000) is 37 characters, 4000 brackets and
// a closing brace, 4038 bytes in all, so it passes the limit of 4096 and is stopped by its depth
// alone; kHuge is flat but over 10000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteFetch,
    ::testing::Values(
        FetchCase{"ok", {200, R"({"inapp_rate_level_android": 3, "url_instargam": "https://example.com/new"})"}, 200, true,
                  true, 3, "resp 200 Updt True fromServTrue"},
        FetchCase{"ok_unchanged", {200, kCached}, 200, true, false, 5, "resp 200 Updt False fromServTrue"},
        FetchCase{"server_error", {500, "oops"}, 500, false, false, 5, "the server answered 500"},
        FetchCase{"timeout", {200, R"({"inapp_rate_level_android": 3})", "", 3.0}, 0, false, false, 5, "fetch failed"},
        FetchCase{"garbage", {200, "<html>not json"}, 0, false, false, 5, "not a JSON object"},
        FetchCase{"not_an_object", {200, "[3]"}, 0, false, false, 5, "not a JSON object"},
        FetchCase{"huge", {200, kHuge}, 0, false, false, 5, "larger than 4096 bytes"},
        FetchCase{"nested_deep", {200, Nested(2000)}, 0, false, false, 5, "nested deeper than 64 levels"},
        FetchCase{"redirect_to_plain_http", {302, "", "ok"}, 0, false, false, 5, "redirect"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteSettings, NoAddressCompletesInALaterFrameWithTheKeptValues) {
    Start("");
    EXPECT_EQ(Completion(), nullptr) << "not during start-up itself";
    EXPECT_FALSE(Stats::Instance().IsRemoteConfigUpdated());
    t.Frames(1);
    ASSERT_NE(Completion(), nullptr);
    EXPECT_EQ(Completion()->params.dump(), R"({"from_server":false,"settings_changed":false,"response":0,"day":0})");
    EXPECT_EQ(TestEngine::LogLinesWith("RemoteSettings COMPLETED ++ !! resp 0 Updt False fromServFalse"), 1);
    EXPECT_EQ(Stats::Instance().GetRemoteStr("url_instargam", "x"), "https://example.com/cached");
    EXPECT_FALSE(Stats::Instance().IsRemoteConfigUpdated());
    // Further frames must not tell the completion a second time.
    t.Frames(5);
    int completions = 0;
    for (const auto& e : EventRecorder::Reported()) completions += e.name == "REMOTE_SETTINGS_UPDATED";
    EXPECT_EQ(completions, 1);
}

TEST_F(RemoteSettings, OnlyHttpsAddressesAreFetched) {
    // The fourth address starts like the loopback address but names another host, so comparing
    // prefixes would be fooled; the last has the right scheme and no host.
    for (const char* url : {"http://example.com/settings", "ftp://127.0.0.1/x", "file:///etc/passwd",
                            "http://127.0.0.1.example.com/x", "https://"}) {
        SCOPED_TRACE(url);
        // Each round restarts the engine, and the checks rely on that clearing the events and the
        // log: otherwise the first round's completion would be found at once and the failures
        // would add up.
        Start(url);
        RunToCompletion();
        ASSERT_NE(Completion(), nullptr);
        EXPECT_EQ(Completion()->params["response"], 0);
        EXPECT_EQ(Stats::Instance().GetRemoteInt("inapp_rate_level_android", 99), 5);
        EXPECT_EQ(TestEngine::LogLinesWith("fetch failed"), 1);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteSettings, TheFetchedDocumentServesTheNextLaunchBeforeItsOwnFetch) {
    server.Route("/settings", {200, R"({"inapp_rate_level_android": 3})"});
    Start(server.Url("/settings"), nullptr);
    EXPECT_STREQ(RemoteConfig::Instance().Source(), "defaults");
    EXPECT_EQ(Stats::Instance().GetRemoteInt("inapp_rate_level_android", 99), 99);
    RunToCompletion();
    EXPECT_STREQ(RemoteConfig::Instance().Source(), "fetched");
    // From now on the server only fails, so the 3 read after the restart can come from nowhere but
    // the file kept by the first run.
    server.Route("/settings", {500, ""});
    t.Restart();
    EXPECT_EQ(Stats::Instance().GetRemoteInt("inapp_rate_level_android", 99), 3);
    EXPECT_STREQ(RemoteConfig::Instance().Source(), "cached");
    EXPECT_FALSE(Stats::Instance().IsRemoteConfigUpdated()) << "temp vars do not outlive the run";
}

TEST_F(RemoteSettings, AKeptFileThatCannotBeReadLeavesTheDefaultsAndSaysSo) {
    const std::string nested = Nested(2000);
    for (const char* kept : {"{broken", "[3]", nested.c_str()}) {
        // Cut short because the nested text is 4038 characters long.
        SCOPED_TRACE(std::string(kept).substr(0, 40));
        Start("", kept);
        EXPECT_EQ(Stats::Instance().GetRemoteInt("inapp_rate_level_android", 99), 99);
        EXPECT_EQ(TestEngine::LogLinesWith("remote_settings.json cannot be read"), 1);
    }
}

TEST_F(RemoteSettings, AValueOfAnotherKindReadsAsTheCallersDefault) {
    Start("", R"({"i": 7, "f": 2.5, "b": true, "s": "text", "whole": 3, "huge": 5000000000, "neg": -4, "null": null})");
    const Stats& s = Stats::Instance();
    // A whole number reads as an int and as a float, but a fraction is not cut to an int.
    // 5000000000 is beyond the int maximum of 2147483647, so it gives the int default, while 5e9
    // is held exactly by a float. Nothing is converted between numbers, booleans and texts.
    const struct {
        const char* key;
        int i;
        float f;
        bool b;
        const char* str;
    } cases[] = {
        {"i", 7, 7.0f, false, "-"},        {"f", -1, 2.5f, false, "-"}, {"b", -1, -1.0f, true, "-"},
        {"s", -1, -1.0f, false, "text"},   {"whole", 3, 3.0f, false, "-"}, {"huge", -1, 5e9f, false, "-"},
        {"neg", -4, -4.0f, false, "-"},    {"null", -1, -1.0f, false, "-"}, {"missing", -1, -1.0f, false, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetRemoteInt(c.key, -1), c.i);
        EXPECT_EQ(s.GetRemoteFloat(c.key, -1.0f), c.f);
        EXPECT_EQ(s.GetRemoteBool(c.key, false), c.b);
        EXPECT_EQ(s.GetRemoteStr(c.key, "-"), c.str);
    }
}

}  // namespace
