/*
 * Fills and animates the window shown after a landing, and routes Back and confirm to the panel in
 * view. Show picks the panels from two questions: whether the finish was the level's last stage,
 * and whether a skin is still locked. The key handlers then look at which part is showing, not at
 * those conditions again, and hand the choice to UIProc.
 */
#include "ui/wndGameWin.h"

#include <memory>

#include "data/Stats.h"
#include "effects/Effect.h"
#include "effects/EffectProc.h"
#include "effects/FxScale.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/StageFinish.h"
#include "platform/app/PageOpener.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "services/Analytics.h"
#include "services/EventTracker.h"
#include "ui/SkinOffer.h"
#include "ui/UIProc.h"

namespace {

// A missing level manager, finish point or StageFinish component counts as not finished, which
// leads to the next-stage panel.
bool LevelFinished() {
    LevelManager* lm = LevelManager::Instance();
    Node* finish = lm ? lm->GetFinishPoint() : nullptr;
    const StageFinish* state = finish ? finish->GetComponent<StageFinish>() : nullptr;
    return state && state->lastSubLevel();
}

// A fresh animation on the node's processor.
EffectProc* Restarted(const Ref<Node>& node) {
    EffectProc* proc = EffectProc::GetProc(node.Get());
    if (proc) proc->ClearEffects();
    return proc;
}

}  // namespace

bool wndGameWin::HasLockedSkin() const {
    const SkinOffer* panel = m_skinUnlockPanel.Get();
    return panel && panel->HasLockedSkin();
}

void wndGameWin::Show(int level) {
    // The base call is qualified because Show(int) hides Window::Show; a plain Show(true) would
    // convert true to 1 and call this method again.
    Window::Show(true);
    const bool finished = LevelFinished();
    // While a locked skin remains the skin panel takes the crystals.
    if (!HasLockedSkin()) ShowPart(m_MultiplyPanel, finished);
    // Runs in both cases, passing the offer true while a locked skin remains and false otherwise.
    ShowSkinPanel();
    ShowPart(m_NextLevelPanel, !finished);
    // The leading line break in the unfinished text keeps "COMPLETED!" on the second line, where
    // it also stands under a level number.
    if (TextLabel* t = m_txtComplete.Get()) t->text(finished ? "LEVEL " + std::to_string(level) + "\nCOMPLETED!" : "\nCOMPLETED!");

    Stats& stats = Stats::Instance();
    const Game* game = Game::Instance();
    // These are captions only: with 40 gems and a prize multiplier of 3, the labels read 120 and
    // 240. Without a Game the multiplier is 1.
    const int gems = stats.gems() * (game ? game->m_gemMultiplyPrize : 1);
    if (TextLabel* t = m_gemsSroce.Get()) t->text(std::to_string(gems));
    if (TextLabel* t = m_gemsSrocex2.Get()) t->text(std::to_string(gems * 2));
    ShowPart(m_instagram, !stats.HasParam("instagram_pressed") && stats.level() > 4);

    // The x2 button pops in, settles, and after two seconds nods once.
    if (EffectProc* proc = Restarted(m_btnX2)) {
        // Each effect starts from the scale the one before ended on, so the button does not jump.
        // The pop-in takes 0.4 s, the plain Effect waits until 2.4 s, and the nod ends at 2.6 s.
        proc->AddEffect(std::make_unique<FxScale>(0.0f, 1.1f, 0.2f));
        proc->AddEffect(std::make_unique<FxScale>(1.1f, 0.95f, 0.1f));
        proc->AddEffect(std::make_unique<FxScale>(0.95f, 1.0f, 0.1f));
        proc->AddEffect(std::make_unique<Effect>(2.0f));
        proc->AddEffect(std::make_unique<FxScale>(1.0f, 1.1f, 0.1f));
        proc->AddEffect(std::make_unique<FxScale>(1.1f, 1.0f, 0.1f));
    }
    // No thanks stays out of sight for the first 1.5 s.
    if (EffectProc* proc = Restarted(m_btnNoThanks)) {
        // The scale is set to zero here because the first effect is only a wait; otherwise the
        // button would keep its earlier scale until the pop-in began.
        m_btnNoThanks->SetLocalScale(glm::vec3(0.0f));
        proc->AddEffect(std::make_unique<Effect>(1.5f));
        proc->AddEffect(std::make_unique<FxScale>(0.0f, 1.1f, 0.2f));
        proc->AddEffect(std::make_unique<FxScale>(1.1f, 1.0f, 0.1f));
    }
}

void wndGameWin::ShowSkinPanel() {
    SkinOffer* panel = m_skinUnlockPanel.Get();
    if (!panel) return;
    panel->ShowOffer(panel->HasLockedSkin());
}

void wndGameWin::onClickInstagram() {
    PageOpener::Open(Stats::Instance().GetRemoteStr("url_instargam", m_instagramPage));
    // The test in Show is for the parameter's presence, so this keeps the button away at later
    // openings, while the next line hides it now.
    Stats::Instance().SetParam("instagram_pressed", 1);
    ShowPart(m_instagram, false);
    Analytics::SendEvent("click_instargam");
    EventTracker::SendEvent("click_instargam");
}

bool wndGameWin::onBack() {
    // Back takes the plain amount once no thanks has come into sight.
    if (PartShown(m_MultiplyPanel) && m_btnNoThanks && m_btnNoThanks->LocalScale().x > 0.5f) UIProc::Instance()->onClickNext(1);
    else if (PartShown(m_NextLevelPanel)) UIProc::Instance()->onClickNextSubLevel();
    // The key counts as handled even when neither branch ran, for example while no thanks is still
    // too small.
    return true;
}

void wndGameWin::onConfirm() {
    // Confirm takes the doubled choice, where Back takes the plain one, and does not wait for the
    // buttons' animation.
    if (PartShown(m_MultiplyPanel)) UIProc::Instance()->onClickNext(2);
    else if (PartShown(m_NextLevelPanel)) UIProc::Instance()->onClickNextSubLevel();
}

void wndGameWin::RegisterType() {
    TypeRegistry::Instance()
        .Register<wndGameWin, Window>("wndGameWin")
        .Field("m_MultiplyPanel", &wndGameWin::m_MultiplyPanel)
        .Field("m_NextLevelPanel", &wndGameWin::m_NextLevelPanel)
        .Field("m_btnX2", &wndGameWin::m_btnX2)
        .Field("m_btnNoThanks", &wndGameWin::m_btnNoThanks)
        .Field("m_txtComplete", &wndGameWin::m_txtComplete)
        .Field("m_gemsSroce", &wndGameWin::m_gemsSroce)
        .Field("m_gemsSrocex2", &wndGameWin::m_gemsSrocex2)
        .Field("m_instagram", &wndGameWin::m_instagram)
        .Field("m_skinUnlockPanel", &wndGameWin::m_skinUnlockPanel)
        .Field("m_instagramPage", &wndGameWin::m_instagramPage)
        .Method("onClickInstagram", &wndGameWin::onClickInstagram);
}
