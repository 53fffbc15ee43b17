/*
 * Checks which events the game's analytics, tracker, attribution and social services record, and
 * how events travel to an HTTP collector. Most tests send through the public calls and then read
 * the events log back from the engine's data folder, one channel at a time. The collector tests
 * point the settings at a loopback server, run frames until requests arrive and compare the
 * batches. Settings are shared by the process, so they are reset after each test.
 */
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/CoreConfig.h"
#include "data/Stats.h"
#include "platform/app/DebugLog.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/EventRecorder.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialSdk.h"
#include "services/Analytics.h"
#include "services/EventTracker.h"
#include "services/SocialSdkMan.h"
#include "support/FakeDeviceClock.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

class AnalyticsTest : public ::testing::Test {
protected:
    // Tests change the settings through a copy and Set; without this reset the next test would
    // inherit, for example, analytics being off.
    void TearDown() override { ServiceSettings::Reset(); }

    // The events log's lines of one channel, as "name params".
    std::vector<std::string> Logged(const std::string& channel) const {
        // A log that does not exist gives an empty list, because getline fails at once. Tests use
        // that to show that nothing was recorded on a channel.
        std::vector<std::string> out;
        std::ifstream in(t.dataDir() + "/events.jsonl");
        for (std::string line; std::getline(in, line);) {
            // ordered_json keeps parameters in the order they were written. Plain json would sort
            // them by name and hide a change of order from the comparisons.
            const auto j = nlohmann::ordered_json::parse(line);
            if (j["channel"] == channel) out.push_back(j["name"].get<std::string>() + " " + j["params"].dump());
        }
        return out;
    }
    // Declared before the engine so that the faked time is in place when the engine is built and
    // outlives it. The second value is uptime in milliseconds: 3,600,000 is one hour.
    FakeDeviceClock device{{1715335200.0}, 3'600'000};  // 2024-05-10 10:00, up an hour
    TestEngine t;
};

TEST_F(AnalyticsTest, TheDayGoesWithChannelAEventsThatHaveParametersOnly) {
    // Touching Stats here fixes the first day before the clock moves. If it were first created
    // after the jump, the day would come out as 0 instead of 2.
    Stats::Instance();
    // 2 x 86400 x 1000 is 172,800,000 ms. Only the uptime moves, and the day count follows it.
    device.uptimeMillis += 2LL * 86400 * 1000;  // two days on
    Analytics::SendEvent("click_instargam");
    Analytics::SendEvent("RATE_WND_RATE_US", "level", 4, "stars", 5);
    // The caller's own day of 99 is replaced by the real 2 but keeps its place in front of level;
    // where no day is given, it is added at the end.
    Analytics::SendEvent("NO_REWARDED", "day", 99, "level", 4);
    EventTracker::SendEvent("click_instargam");
    EventTracker::SendEvent("level_finish", "level", 4, "result", "win");
    EventTracker::SendEvent("day_test", "day", 99);
    // This channel carries each value as text, so 4 becomes "4". An event without parameters stays
    // null and gets no day.
    EXPECT_EQ(Logged("analytics_sdk"), (std::vector<std::string>{
                                           "click_instargam null",
                                           R"(RATE_WND_RATE_US {"level":"4","stars":"5","day":"2"})",
                                           R"(NO_REWARDED {"day":"2","level":"4"})",
                                       }));
    EXPECT_EQ(Logged("analytics"), (std::vector<std::string>{
                                       "click_instargam null",
                                       R"(RATE_WND_RATE_US {"level":4,"stars":5,"day":2})",
                                       R"(NO_REWARDED {"day":2,"level":4})",
                                   }));
    // EventTracker adds no day and leaves a given one alone, so 99 survives here, unlike in the
    // Analytics channels above.
    EXPECT_EQ(Logged("tracker"), (std::vector<std::string>{
                                     "click_instargam null",
                                     R"(level_finish {"level":4,"result":"win"})",
                                     R"(day_test {"day":99})",
                                 }));
}

TEST_F(AnalyticsTest, OnePairOnTheFirstDayReachesTheTextServiceAsTextsAndTheEngineAsNumbers) {
    Analytics::SendEvent("LEVEL_TEST", "level", 3);
    EXPECT_EQ(Logged("analytics_sdk"), std::vector<std::string>{R"(LEVEL_TEST {"level":"3","day":"0"})"});
    EXPECT_EQ(Logged("analytics"), std::vector<std::string>{R"(LEVEL_TEST {"level":3,"day":0})"});
    ASSERT_EQ(EventRecorder::Reported().size(), 1u);
    // The recorder must hold the same numeric form as the "analytics" channel, not the texts.
    EXPECT_EQ(EventRecorder::Reported()[0].params.dump(), R"({"level":3,"day":0})");
    Analytics::SendEvent("FLAGS", "on", true, "off", false, "name", "x");
    // Truth values turn into "True" and "False" with a capital letter in the text form, and a text
    // passes through as it is.
    EXPECT_EQ(Logged("analytics_sdk").back(), R"(FLAGS {"on":"True","off":"False","name":"x","day":"0"})");
}

TEST_F(AnalyticsTest, InitializeStartsTheEventServiceOnceAndAttributionEveryTime) {
    EXPECT_FALSE(Analytics::IsInitialized());
    Analytics::Initialize();
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
    // One start line after two calls shows that the second did not start the event service again.
    // The line tells only the length of the key, never the key.
    EXPECT_EQ(Logged("analytics_sdk"),
              std::vector<std::string>{R"(start {"key_length":20,"crash_reporting":true,"log":true,"log_level":2})"});
    const std::string attribution =
        R"(start {"app_id":"io.updraft.go","callback_object":"AttributionSdkCallbacks","key_set":true})";
    // Attribution has no such guard: each Initialize call writes its own start line and raises the
    // count.
    EXPECT_EQ(Logged("attribution"), (std::vector<std::string>{attribution, attribution}));
    EXPECT_EQ(AttributionSdk::StartCount(), 2);
}

TEST_F(AnalyticsTest, TheSocialSdkStartsInALaterFrameAndRecordsAnActivationEachTime) {
    SocialSdkMan::Instance().InitSocialSdk();
    EXPECT_EQ(TestEngine::LogLinesWith("SocialSdkMan.InitSocialSdk - IsInitialized: False"), 1);
    // Nothing may be recorded during the call itself, since completion arrives in a later frame.
    EXPECT_TRUE(Logged("social").empty());
    t.Frames(2);
    EXPECT_EQ(TestEngine::LogLinesWith("SocialSdkMan.OnSocialSdkInitComplete - IsLoggedIn: False"), 1);
    EXPECT_EQ(Logged("social"), (std::vector<std::string>{"initialized null", "activate_app null"}));
    SocialSdkMan::Instance().InitSocialSdk();
    EXPECT_EQ(TestEngine::LogLinesWith("SocialSdkMan.InitSocialSdk - IsInitialized: True"), 1);
    // Once the SDK is initialized no frame is needed: the second call records its activation at
    // once. The total is three lines, one initialized and two activations, so initialization was
    // not repeated.
    EXPECT_EQ(Logged("social").back(), "activate_app null");
    EXPECT_EQ(Logged("social").size(), 3u);
}

TEST_F(AnalyticsTest, WithAnalyticsOffNothingIsWrittenOrReportedOrSent) {
    LoopbackHttpServer collector;
    collector.Route("/events", {200, "{}"});
    ServiceSettings s = ServiceSettings::Get();
    s.analytics.enabled = false;
    s.analytics.collectorUrl = collector.Url("/events");
    // With batches of one, a single event that slipped past the switch would be enough to make a
    // request.
    s.analytics.batchSize = 1;
    ServiceSettings::Set(s);
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    Analytics::Initialize();
    SocialSdkMan::Instance().InitSocialSdk();
    Analytics::SendEvent("LEVEL_TEST", "level", 3);
    EventTracker::SendEvent("level_start", "level", 3);
    t.Frames(120);
    EXPECT_FALSE(std::ifstream(t.dataDir() + "/events.jsonl").good());
    EXPECT_TRUE(EventRecorder::Reported().empty());
    // A request would travel in real time, not in engine frames, so this pause gives a stray one
    // 100 ms to arrive before the server is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t.Frames(2);
    EXPECT_TRUE(collector.Requests().empty());
}

TEST_F(AnalyticsTest, NoKeyReachesTheEventsLogOrTheDebugLog) {
    Analytics::Initialize();
    SocialSdkMan::Instance().InitSocialSdk();
    Analytics::SendEvent("LEVEL_TEST", "level", 3);
    t.Frames(3);
    std::ifstream in(t.dataDir() + "/events.jsonl");
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty log would pass the search below without proving anything.
    ASSERT_FALSE(logged.empty());
    for (const std::string& key : {CoreConfig::AnalyticsKeyAndroid(), CoreConfig::AttributionSdkKey()}) {
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(logged.find(key), std::string::npos);
        for (const auto& line : DebugLog::Lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
}

// Adds a local server that stands in for the collector. Each test calls Use before sending, so
// that its batch size and queue limit are in force from the first event.
class Collector : public AnalyticsTest {
protected:
    void Use(int batchSize, int queueLimit, double delaySeconds) {
        // The last value is how long the server holds back its reply, which lets a test play a
        // slow collector.
        server.Route("/events", {200, "{}", "", delaySeconds});
        ServiceSettings s = ServiceSettings::Get();
        s.analytics.collectorUrl = server.Url("/events");
        s.analytics.batchSize = batchSize;
        s.analytics.queueLimit = queueLimit;
        s.analytics.flushSeconds = 0.5f;
        ServiceSettings::Set(s);
    }
    // The names of the events in the batches the collector took, in order.
    std::vector<std::string> Collected(std::vector<size_t>* sizes = nullptr) const {
        // Builds the list anew from all requests so far, so it can be polled as a condition. Sizes
        // are appended rather than replaced; pass a fresh vector, and only once.
        std::vector<std::string> names;
        for (const auto& r : server.Requests()) {
            EXPECT_EQ(r.method, "POST");
            const json batch = json::parse(r.body);
            if (sizes) sizes->push_back(batch.size());
            for (const auto& e : batch) names.push_back(e["name"]);
        }
        return names;
    }
    LoopbackHttpServer server;
};

TEST_F(Collector, EventsGoInOrderInBatchesAndTheTailWithinTheFlushTime) {
    Use(4, 100, 0.0);
    for (int i = 0; i < 10; ++i) EventTracker::SendEvent("e" + std::to_string(i));
    t.FramesUntil([&] { return Collected().size() == 10; });
    std::vector<size_t> sizes;
    EXPECT_EQ(Collected(&sizes), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"}));
    // Ten events in batches of four give 4 + 4 + 2. The last two never fill a batch and leave only
    // when the 0.5 s flush time is up.
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 4, 2}));
    EXPECT_GE(t.engine().GetClock().RealTime(), 0.5f) << "the short tail waited for the flush time";
}

TEST_F(Collector, AFullQueueDropsNewEventsAndNoFrameWaitsForASlowCollector) {
    // Batches of two and room for three: the three kept events fill the queue, and the first frame
    // takes two of them out. That leaves room for late0 and late1, while late2 to late4 are
    // dropped.
    Use(2, 3, 0.3);
    for (int i = 0; i < 3; ++i) EventTracker::SendEvent("kept" + std::to_string(i));
    t.Frames(1);  // the first batch goes; it takes the collector 0.3 s
    for (int i = 0; i < 5; ++i) EventTracker::SendEvent("late" + std::to_string(i));
    // FramesUntil gives back the longest single frame. The limit of 0.1 s is well under the
    // server's 0.3 s, so a frame that waited for a reply would exceed it.
    const double longest = t.FramesUntil([&] { return Collected().size() >= 5; });
    EXPECT_LT(longest, 0.1) << "a frame waited for the collector";
    EXPECT_EQ(Collected(), (std::vector<std::string>{"kept0", "kept1", "kept2", "late0", "late1"}));
    // Three events are dropped but the message is logged once, so a full queue does not flood the
    // log.
    EXPECT_EQ(TestEngine::LogLinesWith("the queue is full"), 1);
}

TEST_F(Collector, ABatchTheCollectorRefusesIsNotSentAgain) {
    Use(1, 10, 0.0);
    // Replaces the working route that Use has just set up.
    server.Route("/events", {503, ""});
    EventTracker::SendEvent("a");
    EventTracker::SendEvent("b");
    t.FramesUntil([&] { return server.Requests().size() == 2; });
    // Thirty more frames give a repeated attempt the chance to show itself. The count must stay at
    // two, one request for each event, and the two refusals share one log line.
    t.Frames(30);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(TestEngine::LogLinesWith("a batch was not taken (status 503)"), 1);
}

}  // namespace
