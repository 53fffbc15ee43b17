/*
 * Turns the values pushed in by the run into label texts, icon states and short effects. OnStart
 * saves the pop-up label's original look, then fills every label from Stats; later calls change
 * single values. SwithIcon chooses between crystals and rings by the stage and refreshes all the
 * numbers. Pop-ups and the streak clear their running effects and start over, while icon pulses
 * queue. Each widget reference may be empty, and its part is then skipped.
 */
#include "ui/GameUI.h"

#include <memory>

#include "data/Stats.h"
#include "effects/EffectProc.h"
#include "effects/FxMove.h"
#include "effects/FxScale.h"
#include "effects/FxScaleTo.h"
#include "effects/FxTurnActive.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "game/StageFinish.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "ui/ProgressBar.h"

namespace {

void SetText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.Get()) l->text(text);
}

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}

// A missing level manager, finish point or StageFinish counts as not the last stage, so the HUD
// then shows rings.
bool OnLastStage() {
    LevelManager* lm = LevelManager::Instance();
    Node* finish = lm ? lm->GetFinishPoint() : nullptr;
    const StageFinish* state = finish ? finish->GetComponent<StageFinish>() : nullptr;
    return state && state->lastSubLevel();
}

}  // namespace

void GameUI::OnStart() {
    // PopUp overwrites the label's text, colour and position, so the originals are taken here,
    // before the first pop-up can run.
    if (TextLabel* plus = m_plusOne.Get()) {
        m_plusOneHome = plus->GetNode()->LocalPosition();
        m_plusOneText = plus->text();
        m_plusOneColor = plus->color();
    }
    const Stats& stats = Stats::Instance();
    UpdateUI(stats.scores(), stats.gems(), stats.rings());
    SwithIcon();
}

// Scores, gems and rings come from the caller but the level numbers from Stats, so the level in
// Stats has to be up to date before the call. The next level is simply the current one plus 1.
void GameUI::UpdateUI(int scores, int gems, int rings) {
    const Stats& stats = Stats::Instance();
    // A fresh run has no run of rings yet.
    if (TextLabel* label = m_streak.Get(); label && rings == 0) label->GetNode()->SetActive(false);
    SetText(m_txtScore, std::to_string(scores));
    SetText(m_gemCount, std::to_string(gems));
    RingText(rings);
    SetText(m_txtCurrentLevel, std::to_string(stats.level()));
    SetText(m_txtNextLevel, std::to_string(stats.level() + 1));
}

void GameUI::Score(int scores) { SetText(m_txtScore, std::to_string(scores)); }

void GameUI::Gems(int scores) {
    SetText(m_gemCount, std::to_string(scores));
    Pulse(m_gemIcon.Get());
}

void GameUI::Rings(int scores) {
    // The new ring may be the one that reaches the goal, so the choice between the mark and the
    // count is made again before the text is set.
    RingMark();
    RingText(scores);
    Pulse(m_RingIcon.Get());
}

// Pops up over the hero, rises a little and goes.
void GameUI::PopUp(const std::string& text, const Color& color) {
    TextLabel* plus = m_plusOne.Get();
    if (!plus) return;
    plus->text(text);
    plus->color(color);
    Node* n = plus->GetNode();
    EffectProc* proc = EffectProc::GetProc(n);
    // A pop-up can interrupt an earlier one halfway up. Its effects go first, then the node
    // returns to its home, or each interruption would leave the next start higher.
    proc->ClearEffects();
    n->SetActive(true);
    n->SetLocalPosition(m_plusOneHome);
    // The effects run in turn: grow 0.1 s, settle 0.08 s, rise 0.4 s, shrink 0.12 s, then the node
    // turns off, about 0.7 s in all.
    proc->Make<FxScale>(0.4f, 1.2f, 0.1f);
    proc->Make<FxScale>(1.2f, 1.0f, 0.08f);
    proc->Make<FxMove>(glm::vec3(0.0f, 90.0f, 0.0f), 0.4f);
    proc->Make<FxScale>(1.0f, 0.0f, 0.12f);
    proc->Make<FxTurnActive>(false, 0.0f);
}

// The plus-one pops up for every ring, while the streak label shows only from m_streakFrom rings
// on; a shorter run hides it.
void GameUI::RingStreak(int streak) {
    PopUp(m_plusOneText, m_plusOneColor);
    TextLabel* label = m_streak.Get();
    if (!label) return;
    Node* n = label->GetNode();
    if (streak < m_streakFrom) {
        n->SetActive(false);
        return;
    }
    std::string text = m_streakText;
    // Works on a copy, so the placeholder survives for the next ring. A text of "x{n}" with a
    // streak of 5 becomes "x5"; without the placeholder the text shows as written, and only its
    // first occurrence is replaced.
    if (const size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(streak));
    label->text(text);
    n->SetActive(true);
    EffectProc* proc = EffectProc::GetProc(n);
    proc->ClearEffects();
    proc->Make<FxScale>(1.35f, 1.0f, 0.18f);
}

// The run of rings is over: its count goes, and the miss is said.
void GameUI::RingMissed() {
    if (TextLabel* label = m_streak.Get()) label->GetNode()->SetActive(false);
    PopUp(m_missText, m_missColor);
}

void GameUI::SwithIcon() {
    const bool last = OnLastStage();
    SetActive(m_gemIcon, last);
    SetActive(m_RingIcon, !last);
    // Has to follow the icon switch in any stage change, since the goal may differ and the mark
    // may no longer hold.
    RingMark();
    const Stats& stats = Stats::Instance();
    UpdateUI(stats.scores(), stats.gems(), stats.rings());
}

void GameUI::RingMark() {
    // The mark and the count are opposites, set from one value so that they never show together.
    const bool enough = RingCounter::CanContinue();
    SetActive(m_RingComlete, enough);
    if (TextLabel* count = m_RingCount.Get()) count->GetNode()->SetActive(!enough);
}

void GameUI::RingText(int rings) { SetText(m_RingCount, std::to_string(rings) + "/" + std::to_string(RingCounter::GetRingsCount())); }

// Quick pickups queue their pulses one after another. A hidden icon gets
// none: they would all play, one by one, when it shows again.
void GameUI::Pulse(Node* icon) {
    if (!icon || !icon->ActiveInHierarchy()) return;
    EffectProc* proc = EffectProc::GetProc(icon);
    if (!proc) return;
    // Both targets are absolute, so queued pulses each end at scale 1 and the icon does not grow
    // with repeated pickups.
    proc->Make<FxScaleTo>(glm::vec3(1.1f), 0.15f);
    proc->Make<FxScaleTo>(glm::vec3(1.0f), 0.01f);
}

// Gives the label's node, or null when no label is set; StopCount relies on that null.
Node* GameUI::GemCount() {
    TextLabel* label = m_gemCount.Get();
    return label ? label->GetNode() : nullptr;
}

// Hides both icons whatever the stage; SwithIcon brings the right one back. The count is stopped
// as well, since it runs on the label's own processor.
void GameUI::DisableIcons() {
    SetActive(m_gemIcon, false);
    SetActive(m_RingIcon, false);
    StopCount();
}

void GameUI::StopCount() {
    Node* count = GemCount();
    // Looked up as a plain component: a label without a processor has no count to stop.
    auto* proc = count ? count->GetComponent<EffectProc>() : nullptr;
    if (!proc) return;
    proc->ClearEffects();  // at once: it goes only at the frame's end, and would count on till then
    count->GetScene()->Destroy(proc);
}

void GameUI::ProgressReset(int count, int completed) {
    // Passes straight through to the bar, which does its own range check.
    if (ProgressBar* bar = m_progressBar.Get()) bar->Reset(count, completed);
}

void GameUI::RegisterType() {
    TypeRegistry::Instance()
        .Register<GameUI>("GameUI")
        .Field("m_txtScore", &GameUI::m_txtScore)
        .Field("m_gemIcon", &GameUI::m_gemIcon)
        .Field("m_gemCount", &GameUI::m_gemCount)
        .Field("m_RingIcon", &GameUI::m_RingIcon)
        .Field("m_RingCount", &GameUI::m_RingCount)
        .Field("m_RingComlete", &GameUI::m_RingComlete)
        .Field("m_txtCurrentLevel", &GameUI::m_txtCurrentLevel)
        .Field("m_txtNextLevel", &GameUI::m_txtNextLevel)
        .Field("m_progressBar", &GameUI::m_progressBar)
        .Field("m_plusOne", &GameUI::m_plusOne)
        .Field("m_streak", &GameUI::m_streak)
        .Field("m_streakText", &GameUI::m_streakText)
        .Field("m_streakFrom", &GameUI::m_streakFrom)
        .Field("m_missText", &GameUI::m_missText)
        .Field("m_missColor", &GameUI::m_missColor);
}
