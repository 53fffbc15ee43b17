/*
 * Runs the star prompt from eligibility to outcome. CanShow decides from stored parameters and the
 * level gained since Init, onClickRate records the choice and enables the rate button, and rating
 * or closing writes "rateus_next", which CanShow reads the next time.
 */
#include "ui/WndRateUS.h"

#include <string>

#include "data/CoreConfig.h"
#include "data/Stats.h"
#include "platform/app/Engine.h"
#include "platform/app/PageOpener.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/Analytics.h"
#include "services/EventTracker.h"

void WndRateUS::OnStart() { EnableStars(0); }

// The level at this call is the baseline that CanShow counts from.
void WndRateUS::Init() { m_startLevel = Stats::Instance().level(); }

bool WndRateUS::CanShow(bool force) const {
    const Stats& stats = Stats::Instance();
    // The day limit comes before the force check, so a forced prompt respects it too.
    if (stats.DaysFromStart() < stats.GetParamInt("rateus_next", 0)) return false;
    if (stats.HasParam("rateus_is_showed")) return false;
    if (force) return true;
    // With a start level of 3 and a threshold of 99, level 102 is the first that passes.
    return stats.level() - m_startLevel >= stats.GetRemoteInt("inapp_rate_level_android", m_rateLevel);
}

void WndRateUS::EnableStars(int num) {
    Node* stars = m_stars.Get();
    if (!stars) return;
    for (size_t i = 0; i < stars->ChildCount(); ++i)
        if (Image* img = stars->Child(i)->GetComponent<Image>())
            img->color(Color(1.0f, 1.0f, 1.0f, static_cast<int>(i) < num ? 1.0f : 0.36f));
}

void WndRateUS::onClickRate(int num) {
    m_starsRate = num;
    EnableStars(num);
    if (Button* b = m_btnRateUs.Get()) b->interactable(true);
}

void WndRateUS::onClickRateUS() {
    Hide();
    Stats& stats = Stats::Instance();
    // A rating of one star ends the prompting just as five do; only five opens the page.
    stats.SetParam("rateus_next", Never);
    if (m_starsRate == 5) PageOpener::Open(CoreConfig::GetMyURL());
    Analytics::SendEvent("RATE_WND_RATE_US", "level", stats.level(), "stars", m_starsRate);
    EventTracker::SendEvent("click_rate_us", "stars", m_starsRate);
}

void WndRateUS::onClickClose() {
    Stats& stats = Stats::Instance();
    Analytics::SendEvent("RATE_WND_CLICK_CLOSE", "level", stats.level());
    const int day = stats.DaysFromStart();
    // Closed on day 1 this stores 2, so the prompt is allowed from day 2; closed on day 3 it
    // stores Never.
    stats.SetParam("rateus_next", day <= 2 ? day + 1 : Never);
    Hide();
}

void WndRateUS::onConfirm() {
    // Confirm follows the button's own state, so it cannot send a rating while the button is off.
    if (Button* b = m_btnRateUs.Get(); b && b->interactable()) onClickRateUS();
}

// Number keys choose stars.
void WndRateUS::OnUpdate() {
    const Input& input = Engine::Get().GetInput();
    for (int n = 1; n <= 5; ++n)
        if (input.GetKeyDown(std::to_string(n))) onClickRate(n);
}

void WndRateUS::RegisterType() {
    TypeRegistry::Instance()
        .Register<WndRateUS, Window>("WndRateUS")
        .Field("m_stars", &WndRateUS::m_stars)
        .Field("m_btnRateUs", &WndRateUS::m_btnRateUs)
        .Field("m_rateLevel", &WndRateUS::m_rateLevel)
        .Method("Init", &WndRateUS::Init)
        .Method("onClickRate", &WndRateUS::onClickRate)
        .Method("onClickRateUS", &WndRateUS::onClickRateUS)
        .Method("onClickClose", &WndRateUS::onClickClose)
        .Method("CloseMe", &WndRateUS::CloseMe);
}
