/*
 * Counts the rings and crystals the hero takes and notices the rings it flies past. Ring raises
 * the streak, and Watch, called during the flight, ends it through Missed when a ring falls behind
 * untaken. Watch builds its list on the first call after Reset, so Reset must precede each run and
 * the rings must be registered by then.
 */
#include "hero/HeroPickups.h"

#include <algorithm>
#include <memory>

#include "data/RingStreakSound.h"
#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "effects/EffectProc.h"
#include "effects/FxMaterialColor.h"
#include "game/Game.h"
#include "game/RingCounter.h"
#include "game/RunHud.h"
#include "game/RunScreens.h"
#include "hero/Hero.h"
#include "level/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace {

// Null when the game, its screens or the HUD is absent; counting goes on without the display.
RunHud* Hud() {
    Game* game = Game::Instance();
    RunScreens* ui = game ? game->m_ui.Get() : nullptr;
    return ui ? ui->GameHud() : nullptr;
}

// Taken, a ring hides its model.
bool Taken(Component& ring) {
    // A ring with no SceneObject or no mesh counts as taken, so it cannot end the streak.
    auto* object = dynamic_cast<SceneObject*>(&ring);
    Node* mesh = object ? object->m_mesh.Get() : nullptr;
    return !mesh || !mesh->ActiveSelf();
}

}  // namespace

void HeroPickups::Reset() {
    m_streak = 0;
    m_watching = false;
    m_ahead.clear();
}

void HeroPickups::Ring(Hero&) {
    ++m_streak;
    SoundsMan::Play("ring", 0.0f);
    RingStreakSound::Play(m_streak);  // from the second in a row, a whoosh that rises with the run
    Stats& stats = Stats::Instance();
    stats.rings(stats.rings() + 1);
    Vibro::Medium();
    if (RunHud* hud = Hud()) {
        hud->Rings(stats.rings());
        hud->RingStreak(m_streak);
    }
    Vibro::Medium();
}

void HeroPickups::Crystal(Hero&) {
    SoundsMan::Play("jewel", 0.0f);
    Stats& stats = Stats::Instance();
    stats.gems(stats.gems() + 1);
    if (RunHud* hud = Hud()) hud->Gems(stats.gems());
    // Lighter than a ring's: a ring inside a trail of crystals is still felt.
    Vibro::Light();
}

void HeroPickups::Watch(Hero& hero) {
    if (!m_watching) {
        // The stage's rings are all there once the flight begins.
        m_watching = true;
        // A copy, so that dropping passed rings leaves the counter's own list whole.
        m_ahead.assign(RingCounter::Rings().begin(), RingCounter::Rings().end());
        // Empty references must go before the sort, whose comparison dereferences both sides.
        std::erase_if(m_ahead, [](const Ref<Component>& r) { return !r; });
        std::sort(m_ahead.begin(), m_ahead.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            return a->GetNode()->Position().z > b->GetNode()->Position().z;
        });
    }
    const float z = hero.GetNode()->Position().z;
    while (!m_ahead.empty()) {
        Component* ring = m_ahead.back().Get();
        // With rings at z 10 and 30 and a margin of 2, a hero at 12 drops the first and stops at
        // the second. The rest lie farther on, so the loop can end there. A ring destroyed
        // meanwhile is dropped without a miss.
        if (ring && z < ring->GetNode()->Position().z + hero.m_tuning.m_ringMissMargin) break;
        m_ahead.pop_back();
        if (ring && !Taken(*ring)) Missed(hero, *ring);
    }
}

void HeroPickups::Missed(Hero& hero, Component& ring) {
    m_streak = 0;
    if (RunHud* hud = Hud()) hud->RingMissed();
    auto* object = dynamic_cast<SceneObject*>(&ring);
    Node* mesh = object ? object->m_mesh.Get() : nullptr;
    MeshRenderer* renderer = mesh ? mesh->GetComponentInChildren<MeshRenderer>() : nullptr;
    if (!renderer) return;
    // Called for its effect: it gives this renderer its own material, so the flash does not colour
    // others sharing it.
    renderer->GetMaterial();
    const Color was = renderer->m_material->color();
    const Color flash = hero.m_tuning.m_ringMissColor;
    EffectProc* proc = EffectProc::GetProc(mesh);
    proc->ClearEffects();
    // Each pass goes to the flash colour and back, so the last effect restores the ring's colour.
    for (int i = 0; i < 3; ++i) {
        proc->Make<FxMaterialColor>(renderer->m_material, was, flash, 0.08f);
        proc->Make<FxMaterialColor>(renderer->m_material, flash, was, 0.14f);
    }
}
