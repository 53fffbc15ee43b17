#include <string>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "platform/services/ServiceSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"
#include "ui/WndRateUS.h"
#include "ui/wndGameWin.h"

namespace {

// The windows read the remote values when they use them: a fetch that ends
// while the game runs changes the social page and the rating rule at once.
TEST(RemoteValues, AFetchEndingInARunningGameChangesWhatTheWindowsUse) {
    LoopbackHttpServer server;
    server.Route("/settings", {200, R"({"url_instargam": "https://example.com/fetched", "inapp_rate_level_android": 0})",
                               "", 0.3});
    TestEngine t;
    ServiceSettings s;
    s.remoteSettings.url = server.Url("/settings");
    ServiceSettings::Set(s);
    t.Restart();  // the service starts its fetch with Stats
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    t.Frames(1);
    wndGameWin* win = UIProc::Instance()->m_wndGameWin.Get();
    WndRateUS* rate = UIProc::Instance()->m_wndRateUS.Get();
    ASSERT_TRUE(win && rate);
    rate->Init();
    auto opens = [&](const std::string& page) {
        const int before = TestEngine::LogLinesWith("open page: " + page);
        win->onClickInstagram();
        return TestEngine::LogLinesWith("open page: " + page) - before == 1;
    };

    EXPECT_TRUE(opens(win->m_instagramPage)) << "the window's own page until a fetch says otherwise";
    EXPECT_FALSE(rate->CanShow(false)) << "99 levels to go by default";

    t.FramesUntil([] { return Stats::Instance().IsRemoteConfigUpdated(); });
    ASSERT_TRUE(Stats::Instance().IsRemoteConfigUpdated());
    EXPECT_TRUE(opens("https://example.com/fetched"));
    EXPECT_TRUE(rate->CanShow(false));
    ServiceSettings::Reset();
}

}  // namespace
