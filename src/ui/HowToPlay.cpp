/*
 * Loops a hand animation by letting effect callbacks call Press and Release in turn. Each showing
 * gets a new number in m_run, and every callback carries the number it was queued under, so a
 * leftover step from an earlier showing ends instead of starting a second loop. OnEnable resets
 * the hand, the ripple and both lines before the first press.
 */
#include "ui/HowToPlay.h"

#include <memory>

#include "effects/Effect.h"
#include "effects/EffectProc.h"
#include "effects/FxOpacity.h"
#include "effects/FxScale.h"
#include "effects/FxScaleTo.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

void HowToPlay::OnEnable() {
    // Example: a callback queued in run 1 that fires after the hint was hidden and shown again
    // finds m_run at 2 and returns.
    ++m_run;
    Node* hand = m_hand.Get();
    if (!hand) return;
    // A hint hidden in mid-press leaves the hand shrunk with effects queued. They are cleared
    // before the scale is reset, or they could change it again.
    EffectProc::GetProc(hand)->ClearEffects();
    hand->SetLocalScale(glm::vec3(1.0f));
    if (Node* ripple = m_ripple.Get()) {
        EffectProc::GetProc(ripple)->ClearEffects();
        // Scale zero keeps the ripple out of sight until the first press starts it at 0.4.
        ripple->SetLocalScale(glm::vec3(0.0f));
    }
    Light(false);
    Press(m_run);
}

// The two lines always get opposite colours, so one call covers both halves of the loop.
void HowToPlay::Light(bool holding) {
    if (TextLabel* t = m_hold.Get()) t->color(holding ? m_activeColor : m_idleColor);
    if (TextLabel* t = m_release.Get()) t->color(holding ? m_idleColor : m_activeColor);
}

void HowToPlay::Press(int run) {
    Node* hand = m_hand.Get();
    if (!hand || run != m_run) return;
    EffectProc* proc = EffectProc::GetProc(hand);
    proc->AddEffect(std::make_unique<FxScaleTo>(glm::vec3(m_pressScale), 0.15f));
    proc->AddEffect(std::make_unique<Effect>(m_holdTime));
    // The callbacks may outlive the component, so they hold a Ref and test it before each use.
    Ref<HowToPlay> self(this);
    proc->AppendCallback([self, run] {  // the press is down
        if (!self || run != self->m_run) return;
        self->Light(true);
        if (Node* ripple = self->m_ripple.Get()) {
            EffectProc* r = EffectProc::GetProc(ripple);
            // The fade lasts as long as the hold, as does the growth queued with it.
            r->AddEffect(std::make_unique<FxOpacity>(0.8f, 0.0f, self->m_holdTime, true));
            r->AddEffect(std::make_unique<FxScale>(0.4f, 1.6f, self->m_holdTime));
        }
        EffectProc::GetProc(self->m_hand.Get())->AppendCallback([self, run] {  // held long enough
            if (self) self->Release(run);
        });
    });
}

void HowToPlay::Release(int run) {
    Node* hand = m_hand.Get();
    if (!hand || run != m_run) return;
    EffectProc* proc = EffectProc::GetProc(hand);
    proc->AddEffect(std::make_unique<FxScaleTo>(glm::vec3(1.0f), 0.15f));
    proc->AddEffect(std::make_unique<Effect>(m_releaseTime));
    Ref<HowToPlay> self(this);
    proc->AppendCallback([self, run] {  // let go
        if (!self || run != self->m_run) return;
        self->Light(false);
        EffectProc::GetProc(self->m_hand.Get())->AppendCallback([self, run] {
            // Closes the loop with the same run number, so the cycle goes on until the next enable
            // raises m_run.
            if (self) self->Press(run);
        });
    });
}

void HowToPlay::RegisterType() {
    TypeRegistry::Instance()
        .Register<HowToPlay>("HowToPlay")
        .Field("m_hand", &HowToPlay::m_hand)
        .Field("m_ripple", &HowToPlay::m_ripple)
        .Field("m_hold", &HowToPlay::m_hold)
        .Field("m_release", &HowToPlay::m_release)
        .Field("m_activeColor", &HowToPlay::m_activeColor)
        .Field("m_idleColor", &HowToPlay::m_idleColor)
        .Field("m_holdTime", &HowToPlay::m_holdTime)
        .Field("m_releaseTime", &HowToPlay::m_releaseTime)
        .Field("m_pressScale", &HowToPlay::m_pressScale);
}
