/*
 * Runs the offer of the next locked skin after a won level. SetSkinUi resets the panel and picks
 * what the get button does; GetSkin then pays the reward and offers either doubling it or
 * unlocking by video, or just the way on. Payments go to SkinBase, while m_spended, m_curPrice and
 * m_FullPrice are the panel's own copies for the label and the fill. SkinFillAmount animates the
 * fill as a routine and reveals the caption and confetti when it is full. Leave hands over to
 * UIProc.
 */
#include "skins/SkinUnlockPanel.h"

#include <algorithm>
#include <string>

#include "data/Stats.h"
#include "data/Vibro.h"
#include "effects/CoinsUI.h"
#include "effects/EffectProc.h"
#include "effects/FxScale.h"
#include "effects/FxScore.h"
#include "game/Game.h"
#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/EventTracker.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"
#include "ui/GameUI.h"
#include "ui/UIProc.h"

namespace {

void SetText(const Ref<TextLabel>& label, int value) {
    if (TextLabel* l = label.Get()) l->text(std::to_string(value));
}

// The tag is the label's parent, so hiding it hides the label as well.
Node* PriceTag(const Ref<TextLabel>& cost) {
    TextLabel* l = cost.Get();
    return l ? l->GetNode()->Parent() : nullptr;
}

}  // namespace

// The HUD's crystal count stops and its icons go while the panel takes the crystals.
void SkinUnlockPanel::DisableHudIcons() {
    UIProc* ui = UIProc::Instance();
    if (GameUI* hud = ui ? ui->m_gameUI.Get() : nullptr) hud->DisableIcons();
}

// 20 gems at a multiplier of 3 give 60; without a Game the multiplier is 1. Nothing is cached, so
// a change of either shows in the next call.
int SkinUnlockPanel::Reward() const {
    const Game* game = Game::Instance();
    return Stats::Instance().gems() * (game ? game->m_gemMultiplyPrize : 1);
}

void SkinUnlockPanel::SetSkinUi(const SkinItem& skinItem) {
    DisableHudIcons();
    const int reward = Reward();
    SetText(m_gemCount, reward);
    SetText(m_gemCountX2, reward * 2);

    Node* model = skinItem._model.Get();
    const Skin* skin = model ? model->GetComponent<Skin>() : nullptr;
    // An empty record, as when every skin is unlocked, leaves the pictures as they were.
    if (skin) {
        if (Image* closed = m_skinUiClosed.Get()) closed->m_sprite = skin->GetSprite();
        if (Image* fill = m_SkinUi.Get()) fill->m_sprite = skin->GetSprite();
    }

    SkinBase& skins = SkinBase::Instance();
    const int next = skins.GetLastClosed();
    m_curPrice = static_cast<float>(skins.GetItemPriceCurr(next));
    m_FullPrice = static_cast<float>(skins.GetItemPriceFull(next));

    // Must come before the price is written, or a count still running from an earlier offer could
    // overwrite it.
    ClearCostEffects();
    if (Node* tag = PriceTag(m_Cost)) tag->SetActive(true);
    SetText(m_Cost, static_cast<int>(m_curPrice));

    m_spended = static_cast<float>(skins.GetPaid());
    StartRoutine(SkinFillAmount(m_spended, 0.0f));
    // Starts the picture at the share already paid, 100 of 250 as 0.4. A price of 0 counts as
    // full, which also avoids dividing by zero.
    if (Image* fill = m_SkinUi.Get()) fill->fillAmount(m_FullPrice > 0.0f ? m_spended / m_FullPrice : 1.0f);

    ShowPart(m_Confetti, false);
    ShowPart(m_btnUnlockSkin, false);
    ShowPart(m_btnUnlockSkinX2, false);
    ShowPart(m_UnlockText, false);
    BtnTapToNext(false);
    BtnGetSkin(false);
    BtnGetSkinX2(false);

    // The default action; the test below may replace it with the unlock.
    OnGetSkinDel = [this] { GetSkin(); };
    // With price 250, 180 paid is 0.72 and passes the first test. With 100 paid and a reward of
    // 140, 100 + 140 + 10 reaches 250 and passes the second. With 100 paid and a reward of 40
    // neither passes.
    const bool nearlyPaid = (m_FullPrice > 0.0f && m_spended / m_FullPrice > 0.7f) ||
                            m_spended + static_cast<float>(reward) + 10.0f >= m_FullPrice;
    ShowPart(m_btnUnlockSkin, false);
    BtnGetSkin(true);
    // A level that won no gems never unlocks here, however little is left to pay.
    if (nearlyPaid && Stats::Instance().gems() >= 1) {
        // The button now shows the rest of the price in place of the reward.
        SetText(m_gemCount, static_cast<int>(m_curPrice));
        OnGetSkinDel = [this] { UnlockSkin(); };
    }
}

void SkinUnlockPanel::onGetSkin() {
    if (OnGetSkinDel) OnGetSkinDel();
}

// Pays `coins` more into the skin: the price counts down, the fill follows.
void SkinUnlockPanel::PaidInto(int coins, float delay) {
    SkinBase::Instance().SpendItem(coins);
    // The old rest is taken before m_curPrice is refreshed, because the label counts down from it.
    // With price 250, 100 paid and 40 coming in, it counts from 150 to 110 and the fill heads for
    // 0.56.
    const int c = static_cast<int>(m_curPrice);
    CostTextAction(c, c - coins);
    m_spended += static_cast<float>(coins);
    // Read back from SkinBase after the payment, so it follows the stored coins and not the label.
    m_curPrice = static_cast<float>(SkinBase::Instance().GetItemPriceCurr(SkinBase::Instance().GetLastClosed()));
    StartRoutine(SkinFillAmount(m_spended, delay));
}

void SkinUnlockPanel::GetSkin() {
    const int reward = Reward();
    PaidInto(reward, 0.5f);
    ShowPart(m_btnUnlockSkin, false);
    BtnGetSkin(false);
    // m_spended already includes the reward just paid. At price 250 and 100 paid before, a reward
    // of 40 gives 140 + 80 + 10 = 230, so doubling is offered; a reward of 50 gives 150 + 100 + 10
    // = 260, so the unlock by video is.
    const bool reachable = m_spended + 2.0f * static_cast<float>(reward) + 10.0f >= m_FullPrice;
    ShowPart(m_btnUnlockSkinX2, reachable);
    if (reachable) {
        Invoke("BtnNoThanks", 2.0f);
    } else if (Stats::Instance().gems() != 0) {
        // This call sets its own timer for no-thanks, so only the branch above needs an Invoke.
        BtnGetSkinX2(true);
    } else {
        BtnTapToNext(true);
    }
    if (Stats::Instance().gems() != 0) SpawnCoins();
    Vibro::Light();
}

// `reward` runs once a rewarded video has been watched; with no video to show
// "NO_REWARDED" goes out and nothing changes.
void SkinUnlockPanel::RewardedVideo(std::function<void(SkinUnlockPanel&)> reward) {
    // The video outlasts this call. The callback therefore owns the reward function and holds the
    // panel by Ref; if the panel is gone by then, nothing is paid.
    Ref<SkinUnlockPanel> self(this);
    const bool started = ADs::ShowRewardedVideo([self, reward = std::move(reward)](int) {
        if (SkinUnlockPanel* panel = self.Get()) reward(*panel);
    });
    if (started) return;
    Analytics::SendEvent("NO_REWARDED", "day", Stats::Instance().DaysFromStart(), "level", Stats::Instance().level());
    // Said as the other windows say it, or the button would seem dead.
    if (UIProc* ui = UIProc::Instance()) ui->NoVideo();
}

void SkinUnlockPanel::onGetSkinX2() {
    RewardedVideo([](SkinUnlockPanel& panel) {
        EventTracker::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement", "skinx2");
        // The reward is worked out when the video ends, not when the button is pressed.
        panel.PaidInto(2 * panel.Reward(), 0.5f);
        panel.BtnTapToNext(true);
        // The timer from BtnGetSkinX2 may still be pending and would put no-thanks beside tap to
        // continue.
        panel.CancelInvoke("BtnNoThanks");
        panel.SpawnCoins();
        Vibro::Light();
    });
}

void SkinUnlockPanel::onSkinUnlockRewarded() {
    RewardedVideo([](SkinUnlockPanel& panel) {
        EventTracker::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement", "unlockskin");
        Analytics::SendEvent("REWARDED_SKIN_UNLOCK", "level", Stats::Instance().level());
        panel.UnlockSkin();
    });
}

// Reached from the get button when the skin is nearly paid, and from the rewarded video. Both
// finish on tap to continue.
void SkinUnlockPanel::UnlockSkin() {
    CostTextAction(static_cast<int>(m_curPrice), 0);
    // A whole price always covers the rest.
    SkinBase::Instance().SpendItem(static_cast<int>(m_FullPrice));
    // Adding the whole price puts the fill's target at 1 or more, whatever was paid before, so the
    // fill gets to the step that shows the caption and confetti.
    m_spended += m_FullPrice;
    StartRoutine(SkinFillAmount(m_spended, 0.5f));
    ShowPart(m_btnUnlockSkin, false);
    ShowPart(m_btnUnlockSkinX2, false);
    BtnTapToNext(true);
    CancelInvoke("BtnNoThanks");
    SpawnCoins();
}

void SkinUnlockPanel::SpawnCoins() {
    CoinsUI* coins = m_coinsUI.Get();
    Image* target = m_SkinUi.Get();
    if (!coins || !target) return;
    Ref<SkinUnlockPanel> self(this);
    // The 25 is for show and does not depend on the amount paid.
    coins->Spawn(25, target->GetNode()->Position(), [self](int c) {
        if (SkinUnlockPanel* panel = self.Get()) panel->CoinFlyCompl(c);
    });
}

void SkinUnlockPanel::CoinFlyCompl(int) {
    Image* closed = m_skinUiClosed.Get();
    if (!closed) return;
    EffectProc* proc = EffectProc::GetProc(closed->GetNode());
    // A bump under way is left to finish, so coins that land close together do not pile up
    // effects.
    if (proc->HasEffects()) return;
    // The three scales join end to start, 1 to 1.1 to 0.9 to 1, so the picture returns to its own
    // size.
    proc->AddEffect(std::make_unique<FxScale>(1.0f, 1.1f, 0.03f));
    proc->AddEffect(std::make_unique<FxScale>(1.1f, 0.9f, 0.05f));
    proc->AddEffect(std::make_unique<FxScale>(0.9f, 1.0f, 0.03f));
}

void SkinUnlockPanel::CostTextAction(int cur, int moveto) {
    TextLabel* cost = m_Cost.Get();
    if (!cost) return;
    EffectProc* proc = EffectProc::GetProc(cost->GetNode());
    // Added ahead of the count, with the same 0.5 that the payments pass to SkinFillAmount as its
    // delay.
    proc->AddEffect(std::make_unique<Effect>(0.5f));
    proc->AddEffect(std::make_unique<FxScore>(cur, moveto, 0.7f));
}

void SkinUnlockPanel::BtnGetSkin(bool show) {
    ShowPart(m_btnGetSkin, show);
    ShowPart(m_btnGetSkinX2, false);
    // Also hides a no-thanks left from an earlier step; BtnNoThanks is what brings it back.
    ShowPart(m_btnNoThanks, false);
}

void SkinUnlockPanel::BtnGetSkinX2(bool show) {
    ShowPart(m_btnGetSkin, false);
    ShowPart(m_btnGetSkinX2, show);
    ShowPart(m_btnNoThanks, false);
    if (show) Invoke("BtnNoThanks", 2.0f);
}

void SkinUnlockPanel::BtnTapToNext(bool show) {
    // The two calls below leave this button alone, and with false they start no timer.
    ShowPart(m_btnTapToNext, show);
    BtnGetSkin(false);
    BtnGetSkinX2(false);
}

void SkinUnlockPanel::BtnNoThanks() { ShowPart(m_btnNoThanks, true); }

// The amount comes by value, so a later payment does not move this run's target; it starts a
// routine of its own.
Routine SkinUnlockPanel::SkinFillAmount(float spended, float delay) {
    co_await WaitSeconds{delay};
    const float target = m_FullPrice > 0.0f ? spended / m_FullPrice : 1.0f;
    // The step is per frame, a fixed share of the fixed physics step.
    const float step = 1.3f * Engine::Get().GetClock().FixedDeltaTime();
    for (;;) {
        // Fetched anew each frame because the image may go away between frames. The fill only
        // rises, so a routine whose target is already passed just ends.
        Image* fill = m_SkinUi.Get();
        if (!fill || fill->fillAmount() >= target) break;
        fill->fillAmount(std::min(fill->fillAmount() + step, target));
        if (fill->fillAmount() >= 1.0f) {
            if (Node* caption = m_UnlockText.Get(); caption && !caption->ActiveSelf()) caption->SetActive(true);
            if (Node* tag = PriceTag(m_Cost)) tag->SetActive(false);
            ShowPart(m_Confetti, true);
        }
        co_await NextFrame{};
    }
}

bool SkinUnlockPanel::HasLockedSkin() const { return SkinBase::Instance().HasClosedSkin(); }

void SkinUnlockPanel::ShowOffer(bool show) {
    // Shown before it is set up, as SetSkinUi starts a routine and OnDisable stops them.
    Show(show);
    if (show) SetSkinUi(SkinBase::Instance().GetCloseSkinItem());
}

// The way out of the win flow, once the panel offers it.
bool SkinUnlockPanel::Leave() {
    const bool offered = (m_btnTapToNext && m_btnTapToNext->ActiveSelf()) || (m_btnNoThanks && m_btnNoThanks->ActiveSelf());
    if (offered)
        if (UIProc* ui = UIProc::Instance()) ui->onClickNext(1);
    return offered;
}

// Returns true even when Leave did nothing, so back on an early step has no effect here.
bool SkinUnlockPanel::onBack() {
    Leave();
    return true;
}

void SkinUnlockPanel::onConfirm() {
    // Get goes first. Enter never starts a video: with doubling or the video unlock on offer it
    // waits for no-thanks and then leaves.
    if (m_btnGetSkin && m_btnGetSkin->ActiveSelf()) onGetSkin();
    else Leave();
}

void SkinUnlockPanel::ClearCostEffects() {
    if (TextLabel* cost = m_Cost.Get())
        if (EffectProc* proc = cost->GetNode()->GetComponent<EffectProc>()) proc->ClearEffects();
}

void SkinUnlockPanel::OnDisable() {
    // The label may stop halfway through a count; SetSkinUi writes the price afresh at the next
    // offer.
    ClearCostEffects();
    StopAllRoutines();
}

void SkinUnlockPanel::RegisterType() {
    // Methods are registered by name, and Invoke("BtnNoThanks") uses that same string, so the two
    // must change together.
    TypeRegistry::Instance()
        .Register<SkinUnlockPanel, Window>("SkinUnlockPanel")
        .Field("m_skinUiClosed", &SkinUnlockPanel::m_skinUiClosed)
        .Field("m_SkinUi", &SkinUnlockPanel::m_SkinUi)
        .Field("m_Cost", &SkinUnlockPanel::m_Cost)
        .Field("m_gemCount", &SkinUnlockPanel::m_gemCount)
        .Field("m_gemCountX2", &SkinUnlockPanel::m_gemCountX2)
        .Field("m_coinsUI", &SkinUnlockPanel::m_coinsUI)
        .Field("m_btnGetSkin", &SkinUnlockPanel::m_btnGetSkin)
        .Field("m_btnGetSkinX2", &SkinUnlockPanel::m_btnGetSkinX2)
        .Field("m_btnNoThanks", &SkinUnlockPanel::m_btnNoThanks)
        .Field("m_btnUnlockSkin", &SkinUnlockPanel::m_btnUnlockSkin)
        .Field("m_btnUnlockSkinX2", &SkinUnlockPanel::m_btnUnlockSkinX2)
        .Field("m_UnlockText", &SkinUnlockPanel::m_UnlockText)
        .Field("m_btnTapToNext", &SkinUnlockPanel::m_btnTapToNext)
        .Field("m_Confetti", &SkinUnlockPanel::m_Confetti)
        .Method("onGetSkin", &SkinUnlockPanel::onGetSkin)
        .Method("onGetSkinX2", &SkinUnlockPanel::onGetSkinX2)
        .Method("onSkinUnlockRewarded", &SkinUnlockPanel::onSkinUnlockRewarded)
        .Method("UnlockSkin", &SkinUnlockPanel::UnlockSkin)
        .Method("BtnNoThanks", &SkinUnlockPanel::BtnNoThanks);
}
