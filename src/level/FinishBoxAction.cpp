/*
 * Takes the hero onto a finish box, lifts both and starts the crystal rewards. Enabled boxes list
 * themselves in m_eventHandler, and EnableAnim arms them. The hero is then taken by OnTriggerStay,
 * or by TakeNearest, which needs no arming; both go through SetPlayerParent and then MoveBox.
 * m_BoxWithPlayer names the box being ridden and bars any other from taking the hero until Reset.
 * MoveBox times the shower and the stream, and the win window comes from the shower or, without
 * one, from EnableCrystalEffect.
 */
#include "level/FinishBoxAction.h"

#include <algorithm>
#include <memory>

#include "data/Stats.h"
#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "game/Game.h"
#include "game/MultiplyScore.h"
#include "game/RunScreens.h"
#include "level/CrystalFlowEffect.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/TypeBuilder.h"

namespace {
const glm::vec3 Lift(0.0f, 2.0f, 0.0f);
const glm::vec3 ShowerAbove(0.0f, 2.0f, 0.0f);
const glm::vec3 StreamAbove(0.0f, 0.5f, 0.0f);
constexpr float ShowerBeforeLiftEnds = 0.3f;
constexpr float ShowerTime = 0.7f;
}  // namespace

// Reset returns the box here, so the place is noted before any lift.
void FinishBoxAction::OnCreate() { m_startPos = GetNode()->LocalPosition(); }

void FinishBoxAction::OnEnable() {
    // Drops dead references and this box's own entry, so enabling it twice never lists it twice.
    std::erase_if(m_eventHandler, [&](const Ref<FinishBoxAction>& b) { return !b || b.Get() == this; });
    m_eventHandler.emplace_back(this);
    // An enabled box starts unarmed and waits for the next EnableAnim.
    m_getTriggerPlayer = false;
}

void FinishBoxAction::OnDisable() {
    std::erase_if(m_eventHandler, [&](const Ref<FinishBoxAction>& b) { return !b || b.Get() == this; });
}

void FinishBoxAction::EnableAnim() {
    // A box enabled or disabled by a handler does not change this signal's listeners.
    const std::vector<Ref<FinishBoxAction>> listeners = m_eventHandler;
    for (const auto& b : listeners)
        if (FinishBoxAction* box = b.Get()) box->GetTrigger();
}

void FinishBoxAction::GetTrigger() { m_getTriggerPlayer = true; }

// Returns the box that took the player, or null when one is already ridden or no box is free to
// animate.
FinishBoxAction* FinishBoxAction::TakeNearest(Node& player) {
    if (m_BoxWithPlayer) return nullptr;
    FinishBoxAction* nearest = nullptr;
    float best = 0.0f;
    const glm::vec3 at = player.Position();
    for (const auto& b : m_eventHandler) {
        FinishBoxAction* box = b.Get();
        if (!box || box->m_disableAnim) continue;
        const glm::vec3 d = box->GetNode()->Position() - at;
        // Squared distance on the ground plane, height left out: a box 3 aside and 4 ahead scores
        // 25. On a tie the box listed first stays.
        const float far = d.x * d.x + d.z * d.z;
        if (!nearest || far < best) nearest = box, best = far;
    }
    if (!nearest) return nullptr;
    // The parent must change first, because the local position read below is then measured from
    // the box.
    nearest->SetPlayerParent(&player);
    // Onto the box's top, as far along it as a hero may stand.
    const BoxCollider* top = nearest->GetNode()->GetComponent<BoxCollider>();
    // Half the collider's width; a box without a BoxCollider gives 0 and puts the player on its
    // middle line.
    const float side = top ? top->Size().x * 0.5f : 0.0f;
    const glm::vec3 p = player.LocalPosition();
    // With a width of 8 an x of 5.5 becomes 4. m_boundarZ must not be negative, as clamp needs its
    // low bound no higher than its high one.
    player.SetLocalPosition({std::clamp(p.x, -side, side), 0.0f, std::clamp(p.z, -nearest->m_boundarZ, nearest->m_boundarZ)});
    nearest->MoveBox();
    nearest->m_getTriggerPlayer = false;
    return nearest;
}

int FinishBoxAction::Multiplier() const {
    const MultiplyScore* zone = GetNode()->GetComponent<MultiplyScore>();
    return zone ? zone->m_multiiply : 1;
}

void FinishBoxAction::OnTriggerStay(Collider& other) {
    // Checked on every step of contact, so a hero already inside the box when it is armed is still
    // taken.
    if (!m_getTriggerPlayer || m_disableAnim || m_BoxWithPlayer) return;
    Node* n = other.GetNode();
    if (!n->CompareTag("Player") || !n->Parent()) return;
    // The tagged collider sits on a child; its parent is the node that rides the box.
    SetPlayerParent(n->Parent());
    MoveBox();
    m_getTriggerPlayer = false;
}

void FinishBoxAction::SetPlayerParent(Node* player) {
    m_player = Ref<Node>(player);
    if (player) player->SetParent(GetNode(), true);
    // CrystalFlowEffect::UpdateUI later multiplies the crystals by the prize set here.
    m_BoxWithPlayer = Ref<FinishBoxAction>(this);
    // The hero may touch two zones where they meet: the box it rides pays.
    if (Game* game = Game::Instance()) game->m_gemMultiplyPrize = Multiplier();
}

void FinishBoxAction::MoveBox() {
    if (!m_player) return;
    EffectProc* proc = EffectProc::GetProc(GetNode());
    proc->AddEffect(std::make_unique<FxMoveTo>(GetNode()->Position() + Lift, false, m_animTime, true));
    // The stream is bound to the lift: it plays as the box comes to a stop.
    Ref<FinishBoxAction> self(this);
    // The callback holds a Ref, not a bare pointer, so a box destroyed during the lift is simply
    // skipped.
    proc->AppendCallback([self] {
        if (self) self->EnableCrystalFlow();
    });
    // The shower starts 0.3 s before the box stops: at 0.7 s for an m_animTime of 1.
    Invoke("EnableCrystalEffect", m_animTime - ShowerBeforeLiftEnds);
    m_movePlayer = true;
}

void FinishBoxAction::OnUpdate() {
    Node* player = m_player.Get();
    if (!player) return;
    glm::vec3 p = player->LocalPosition();
    // During the lift the player is held at the box's own height, so it rises with the box.
    if (m_movePlayer) p.y = 0.0f;
    const RigidBody* body = player->GetComponent<RigidBody>();
    const float speed = body ? glm::length(body->Velocity()) : 0.0f;
    // Past the far edge a slow hero is set back onto it, while one at m_minVelocity or faster may
    // go on over. Without a rigid body the speed counts as 0.
    if (p.z > m_boundarZ && speed < m_minVelocity) p = glm::vec3(p.x, 0.0f, m_boundarZ);
    if (p != player->LocalPosition()) player->SetLocalPosition(p);
}

void FinishBoxAction::EnableCrystalEffect() {
    Stats& stats = Stats::Instance();
    Game* game = Game::Instance();
    RunScreens* ui = game ? game->m_ui.Get() : nullptr;
    // With no crystals to pay out the win window is asked for at once.
    if (stats.gems() < 1) {
        if (ui) ui->ShowWin(stats.level(), 0.0f);
        return;
    }
    CrystalFlowEffect* shower = m_FxCryslaEffect.Get();
    if (!shower) {
        // A box without a shower still ends the level.
        if (ui) ui->ShowWin(stats.level(), 0.0f);
        return;
    }
    const glm::vec3 from = m_player ? m_player->Position() : GetNode()->Position();
    // The emitter must be in place before StartAction, which spawns its first crystal immediately.
    shower->GetNode()->SetPosition(from + ShowerAbove);
    const int multiplier = Multiplier();
    // Any multiplier above 1 gives the same 0.7 s spray; the multiplier shows in the count, not in
    // the length.
    shower->StartAction(multiplier > 1 ? ShowerTime : static_cast<float>(multiplier / 2));
}

void FinishBoxAction::EnableCrystalFlow() {
    Node* tmpl = m_FxCrystalFlow.Get();
    if (Stats::Instance().gems() > 0 && tmpl) {
        Scene& scene = Engine::Get().GetScene();
        // The previous stream goes first, so a box keeps at most one.
        if (Node* old = m_CrystalFx.Get()) scene.Destroy(old);
        Node* fx = scene.Instantiate(*tmpl, GetNode());
        fx->SetActive(true);
        m_CrystalFx = Ref<Node>(fx);
        if (Node* player = m_player.Get()) fx->SetLocalPosition(player->LocalPosition() + StreamAbove);
        if (auto* stream = fx->GetComponent<ParticleEmitter>()) {
            stream->Stop();
            // Set between Stop and Play so that the new run uses it; a multiplier of 5 gives a
            // duration of 5.
            stream->m_duration = static_cast<float>(Multiplier());
            stream->Play();
        }
    }
    // Stands outside the condition: the hold on the player's height ends even when no stream is
    // made.
    m_movePlayer = false;
}

void FinishBoxAction::Reset() {
    FinishBoxAction* box = m_BoxWithPlayer.Get();
    if (!box) {
        // The ridden box may have been destroyed with its stage; only the stale reference is left
        // to clear.
        m_BoxWithPlayer.Reset();
        return;
    }
    // A restart during the lift stops it where it is before putting the box back.
    box->CancelInvoke();
    if (EffectProc* proc = box->GetNode()->GetComponent<EffectProc>()) proc->ClearEffects();
    // The lift's effects are cleared before this, or they would carry the box away from its start
    // again.
    box->GetNode()->SetLocalPosition(box->m_startPos);
    // Only the reference goes; the player's parent is left as it is here.
    box->m_player.Reset();
    box->m_movePlayer = false;
    if (Node* fx = box->m_CrystalFx.Get()) Engine::Get().GetScene().Destroy(fx);
    box->m_CrystalFx.Reset();
    if (CrystalFlowEffect* shower = box->m_FxCryslaEffect.Get()) shower->Reset();
    // Frees the boxes to take the hero again in the next run.
    m_BoxWithPlayer.Reset();
}

void FinishBoxAction::RegisterType() {
    TypeRegistry::Instance()
        .Register<FinishBoxAction>("FinishBoxAction")
        .Field("m_FxCrystalFlow", &FinishBoxAction::m_FxCrystalFlow)
        .Field("m_FxCryslaEffect", &FinishBoxAction::m_FxCryslaEffect)
        .Field("m_animTime", &FinishBoxAction::m_animTime)
        .Field("m_disableAnim", &FinishBoxAction::m_disableAnim)
        .Field("m_boundarZ", &FinishBoxAction::m_boundarZ)
        .Field("m_minVelocity", &FinishBoxAction::m_minVelocity)
        .Method("EnableCrystalEffect", &FinishBoxAction::EnableCrystalEffect)
        .Method("EnableCrystalFlow", &FinishBoxAction::EnableCrystalFlow);
}
