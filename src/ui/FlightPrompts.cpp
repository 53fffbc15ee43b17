/*
 * Picks at most one prompt per frame in three steps: Measure gathers the facts from the hero, the
 * run and the rings, Choose turns them into a prompt, and Show touches the label only when the
 * prompt differs from the one in m_shown. Choose reads nothing but its argument and the tuning
 * fields, so the priority of the prompts lives there alone. The saved learned flag switches off
 * the hold and release hints for good.
 */
#include "ui/FlightPrompts.h"

#include <algorithm>
#include <memory>

#include "data/Stats.h"
#include "effects/EffectProc.h"
#include "effects/FxScale.h"
#include "game/Game.h"
#include "game/RingCounter.h"
#include "hero/Hero.h"
#include "hero/HeroShadow.h"
#include "level/SceneObject.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

// The order of the checks is the priority. The phase comes first, then the wind-up silences
// everything, then the ground warning, which stands before the learning check so that experienced
// players get it too.
FlightPrompts::Prompt FlightPrompts::Choose(const Facts& f) const {
    switch (f.phase) {
        case FlightPhase::Waiting: return f.continued ? Prompt::FlyOn : Prompt::None;
        // With the default of 2 s the words show for the first two seconds even without a touch,
        // and after that only while the player presses.
        case FlightPhase::Parachute: return f.pressed || f.landingTime < m_floatShow ? Prompt::Float : Prompt::None;
        // Over the platform a hold still sinks faster, and too fast is a crash.
        case FlightPhase::Landing: return f.pressed ? Prompt::Float : Prompt::None;
        case FlightPhase::Flying: break;
        default: return Prompt::None;
    }
    if (f.windingUp) return Prompt::None;
    if (f.nearGround) return Prompt::TooLow;
    if (!f.learning) return Prompt::None;
    // The rise is signed against the line of flight. With m_ringAbove at 1.5, a ring 2 above the
    // line asks for a hold, one 2 below it asks for a release during a press, and one within 1.5
    // either way asks for nothing.
    const bool ringUp = f.ringAhead && f.ringRise > m_ringAbove;
    if (f.pressed) {
        const bool overRing = f.ringAhead && f.ringRise < -m_ringAbove;
        return f.climbSlope > m_steepSlope || overRing ? Prompt::Release : Prompt::None;
    }
    return ringUp ? Prompt::Hold : Prompt::None;
}

// Returns a reference, so the empty result is a static string that outlives the call.
const std::string& FlightPrompts::Text(Prompt p) const {
    static const std::string none;
    switch (p) {
        case Prompt::Hold: return m_holdText;
        case Prompt::Release: return m_releaseText;
        case Prompt::Float: return m_floatText;
        case Prompt::FlyOn: return m_flyOnText;
        case Prompt::TooLow: return m_lowText;
        case Prompt::None: break;
    }
    return none;
}

void FlightPrompts::OnStart() {
    // Show returns early when the prompt is unchanged, and m_shown starts as None, so another
    // value is needed here for the hiding to run.
    m_shown = Prompt::Hold;  // whatever the prefab shows goes
    Show(Prompt::None);
}

FlightPrompts::Facts FlightPrompts::Measure() const {
    Facts f;
    Hero* hero = Hero::FromGame();
    Game* game = Game::Instance();
    // The default facts are a waiting phase without a continue, for which Choose gives None.
    if (!hero || !game) return f;
    const FlightState s = hero->State();
    f.phase = s.phase;
    f.windingUp = s.windingUp;
    f.pressed = s.pressed;
    f.landingTime = s.landingTime;
    f.continued = game->Continued();
    f.learning = Stats::Instance().GetParamInt(m_learnedKey, 0) == 0;
    if (const auto* shadow = hero->GetNode()->GetComponent<HeroShadow>()) f.nearGround = shadow->NearGround();
    const glm::vec3 at = hero->HeroPosition();
    const glm::vec3 v = hero->BodyVelocity();
    // Below a forward speed of 0.5 the division would blow up, so a rising hero counts as very
    // steep (10) and any other as level (0). A velocity of y 6 and z 4 gives 1.5, over the default
    // steep limit of 1.2.
    f.climbSlope = v.z > 0.5f ? v.y / v.z : (v.y > 0.0f ? 10.0f : 0.0f);
    // Serves as both the range limit and the running minimum, so the facts end up describing the
    // closest untaken ring in front, whatever the order of the list.
    float nearest = m_ringAhead;
    for (const Ref<Component>& ring : RingCounter::Rings()) {
        const auto* object = dynamic_cast<const SceneObject*>(ring.Get());
        const Node* mesh = object ? object->m_mesh.Get() : nullptr;
        if (!mesh || !mesh->ActiveSelf()) continue;  // taken
        const glm::vec3 p = object->GetNode()->Position();
        const float ahead = p.z - at.z;
        if (ahead <= 0.0f || ahead >= nearest) continue;
        // Example: a hero at height 10 with slope -0.5 and a ring 20 ahead at height 8. The line
        // reaches 10 - 10 = 0 there, so the rise is 8 although the ring is lower than the hero
        // now.
        nearest = ahead;
        f.ringAhead = true;
        // Against where the hero's line takes it by the ring: a glide that
        // would pass under it asks for a climb before the ring is overhead.
        f.ringRise = p.y - (at.y + std::clamp(f.climbSlope, -3.0f, 3.0f) * ahead);
    }
    return f;
}

void FlightPrompts::OnUpdate() {
    Game* game = Game::Instance();
    // A stage flown through: the player knows the touch from now on.
    if (game && game->IsFinished() && RingCounter::CanContinue() && Stats::Instance().GetParamInt(m_learnedKey, 0) == 0)
        Stats::Instance().SetParam(m_learnedKey, 1);
    // Measured after the flag is written, so the learning hints stop in the same frame.
    Show(Choose(Measure()));
}

void FlightPrompts::Show(Prompt p) {
    // Without this the pop below would restart every frame and the words would never settle.
    if (p == m_shown) return;
    m_shown = p;
    TextLabel* label = m_label.Get();
    if (!label) return;
    Node* n = m_panel ? m_panel.Get() : label->GetNode();
    n->SetActive(p != Prompt::None);
    // Hiding leaves the old text in place; the next prompt overwrites it.
    if (p == Prompt::None) return;
    label->text(Text(p));
    label->color(p == Prompt::TooLow ? m_warnColor : m_color);
    EffectProc* proc = EffectProc::GetProc(n);
    // Drops a pop still running from the previous prompt, so the new one starts at once instead of
    // queueing behind it.
    proc->ClearEffects();
    proc->Make<FxScale>(1.3f, 1.0f, 0.15f);
}

void FlightPrompts::RegisterType() {
    TypeRegistry::Instance()
        .Register<FlightPrompts>("FlightPrompts")
        .Field("m_label", &FlightPrompts::m_label)
        .Field("m_panel", &FlightPrompts::m_panel)
        .Field("m_holdText", &FlightPrompts::m_holdText)
        .Field("m_releaseText", &FlightPrompts::m_releaseText)
        .Field("m_floatText", &FlightPrompts::m_floatText)
        .Field("m_flyOnText", &FlightPrompts::m_flyOnText)
        .Field("m_lowText", &FlightPrompts::m_lowText)
        .Field("m_color", &FlightPrompts::m_color)
        .Field("m_warnColor", &FlightPrompts::m_warnColor)
        .Field("m_learnedKey", &FlightPrompts::m_learnedKey)
        .Field("m_ringAhead", &FlightPrompts::m_ringAhead)
        .Field("m_ringAbove", &FlightPrompts::m_ringAbove)
        .Field("m_steepSlope", &FlightPrompts::m_steepSlope)
        .Field("m_floatShow", &FlightPrompts::m_floatShow);
}
