/*
 * Runs the crystal shower as a chain of timed calls. StartAction repeats StartAnim to spawn
 * crystals and books StopInvoke, which ends the spawning and books MoveToUI and UpdateUI.
 * m_Crystals and m_bodies grow together in StartAnim and must keep the same order, since MoveToUI
 * pairs them by index. OnFixedUpdate pulls the bodies down while m_addForceDown is set. Reset
 * breaks the chain off at a restart.
 */
#include "level/CrystalFlowEffect.h"

#include <cmath>
#include <memory>

#include "data/Stats.h"
#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "effects/FxRotateQ.h"
#include "effects/FxScore.h"
#include "game/Game.h"
#include "game/RunHud.h"
#include "level/HudTarget.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/TypeBuilder.h"

namespace {
constexpr float SpawnInterval = 0.025f;
constexpr float SettleTime = 0.6f;
// This and WinDelay both count from StopInvoke. After a 0.7 s spray the flight begins at 1.3 s,
// the count at 1.7 s and the win window is asked for at 2.25 s.
constexpr float CountStart = 1.0f;
constexpr float CountTime = 0.9f;
constexpr float WinDelay = 1.55f;
constexpr float NextCrystalDelay = 0.005f;
constexpr float KeyShowerTime = 4.0f;

RunScreens* Screens() {
    Game* game = Game::Instance();
    return game ? game->m_ui.Get() : nullptr;
}
}  // namespace

void CrystalFlowEffect::OnCreate() { m_intLayer = Layers::NameToLayer("CrystalFx"); }

void CrystalFlowEffect::StartAction(float time) {
    m_animTimer = time;
    m_addForceDown = true;
    // The first crystal comes at once, because the repeating call waits one interval before its
    // first run. A spray of 0.7 s therefore makes about 29 crystals.
    StartAnim();
    InvokeRepeating("StartAnim", SpawnInterval, SpawnInterval);
    Invoke("StopInvoke", time);
}

void CrystalFlowEffect::StartAnim() {
    Node* tmpl = m_Crystal.Get();
    if (!tmpl) return;
    Node* c = Engine::Get().GetScene().Instantiate(*tmpl, GetNode());
    c->SetActive(true);
    const float rx = Random::Range(1.0f, 2.0f);
    const float rz = Random::Range(1.0f, 2.0f);
    // The two radii are drawn separately, so the crystals scatter between 1 and 2 units from the
    // emitter instead of lying on a neat circle.
    c->SetLocalPosition({rx * std::sin(m_angle), 0.0f, rz * std::cos(m_angle)});
    c->AddComponent<MeshCollider>()->SetConvex(true);
    // A negative layer number is no layer; the crystal then keeps the one it came with.
    if (m_intLayer >= 0) c->SetLayer(m_intLayer);
    m_Crystals.emplace_back(c);
    auto* body = c->AddComponent<RigidBody>();
    m_bodies.emplace_back(body);
    // Without a hero the push goes outward from the emitter itself.
    glm::vec3 hero = GetNode()->Position();
    if (Game* game = Game::Instance(); game && game->m_hero) hero = game->m_hero->HeroPosition();
    // The offset is not normalised, so distance adds to the push: 2 units away with m_Force 150
    // gives 240 to 360.
    body->AddForce((c->Position() - hero) * m_Force * Random::Range(0.8f, 1.2f), ForceMode::Acceleration);
    const float ax = Random::Range(0.0f, 30.0f);
    const float ay = Random::Range(0.0f, 30.0f);
    const float az = Random::Range(0.0f, 30.0f);
    body->SetAngularVelocity({ax, ay, az});
    // Three radians are about 172 degrees, so each crystal comes out nearly opposite the last and
    // the pair of sides slowly turns.
    m_angle += 3.0f;
}

void CrystalFlowEffect::OnFixedUpdate() {
    Clock& clock = Engine::Get().GetClock();
    // One shower per key press, however many steps the frame runs.
    if (clock.IsDevelopmentBuild() && clock.FrameCount() != m_keyFrame && Engine::Get().GetInput().GetKeyDown("A")) {
        m_keyFrame = clock.FrameCount();
        StartAction(KeyShowerTime);
    }
    if (!m_addForceDown) return;
    const glm::vec3 pull(0.0f, -m_VelocityDown, 0.0f);
    // A body destroyed in the meantime leaves an empty reference, which is passed over.
    for (auto& ref : m_bodies)
        if (RigidBody* b = ref.Get()) b->AddForce(pull, ForceMode::Acceleration);
}

void CrystalFlowEffect::StopInvoke() {
    // This ends the repeating StartAnim. It must come before the two Invoke calls below, which it
    // would otherwise cancel as well.
    CancelInvoke();
    m_addForceDown = false;
    Invoke("MoveToUI", SettleTime);
    Invoke("UpdateUI", CountStart);
    if (RunScreens* ui = Screens()) ui->ShowWin(Stats::Instance().level(), WinDelay);
}

void CrystalFlowEffect::MoveToUI() {
    RunHud* hud = HudTarget::Hud();
    Node* icon = hud ? hud->GemIcon() : nullptr;
    const glm::vec3 target = icon ? HudTarget::WorldPoint(*icon) : glm::vec3(0.0f);
    Scheduler& scheduler = Engine::Get().GetScheduler();
    // Both lists are walked by index, so a vanished crystal is skipped but its place still counts.
    for (size_t i = 0; i < m_Crystals.size(); ++i) {
        Node* c = m_Crystals[i].Get();
        if (!c) continue;
        if (icon) {
            // Carried by the effects from here on, not by the physics.
            if (RigidBody* b = m_bodies[i].Get()) b->SetKinematic(true);
            auto* proc = c->AddComponent<EffectProc>();
            // The plain Effect stands first as a wait of m_delay, ahead of the move and the turn
            // to the identity rotation.
            proc->AddEffect(std::make_unique<Effect>(m_delay));
            proc->AddEffect(std::make_unique<FxMoveTo>(target, false, m_ToUITime, true));
            proc->AddEffect(std::make_unique<FxRotateQ>(c->Rotation(), glm::quat(1, 0, 0, 0), m_ToUITime, true));
        }
        // With no icon to reach a crystal simply goes when it would have arrived.
        scheduler.DestroyLater(*c, m_ToUITime + m_delay);
        // Spreads out the departures: with 29 crystals the last leaves 0.14 s after the first.
        m_delay += NextCrystalDelay;
    }
    // Each is on its way to its end now.
    m_Crystals.clear();
    m_bodies.clear();
}

void CrystalFlowEffect::UpdateUI() {
    RunHud* hud = HudTarget::Hud();
    Node* count = hud ? hud->GemCount() : nullptr;
    if (!count) return;
    const int gems = Stats::Instance().gems();
    Game* game = Game::Instance();
    const int prize = game ? game->m_gemMultiplyPrize : 1;
    // With 12 crystals and a prize of 5 the count runs from 12 to 60. This method changes the
    // display and does not write to Stats.
    count->AddComponent<EffectProc>()->AddEffect(std::make_unique<FxScore>(gems, gems * prize, CountTime));
}

void CrystalFlowEffect::Reset() {
    // A restart during a shower: no late count or win window, no crystals left lying.
    CancelInvoke();
    Scene& scene = Engine::Get().GetScene();
    // Crystals already sent off by MoveToUI are no longer listed here; their timed destruction was
    // booked there.
    for (auto& ref : m_Crystals)
        if (Node* c = ref.Get()) scene.Destroy(c);
    Forget();
    m_addForceDown = false;
}

void CrystalFlowEffect::Forget() {
    m_Crystals.clear();
    m_bodies.clear();
}

void CrystalFlowEffect::RegisterType() {
    // The Method names are the strings that Invoke and InvokeRepeating use, so renaming one means
    // changing both places.
    TypeRegistry::Instance()
        .Register<CrystalFlowEffect>("CrystalFlowEffect")
        .Field("m_Crystal", &CrystalFlowEffect::m_Crystal)
        .Field("m_Force", &CrystalFlowEffect::m_Force)
        .Field("m_VelocityDown", &CrystalFlowEffect::m_VelocityDown)
        .Field("m_ToUITime", &CrystalFlowEffect::m_ToUITime)
        .Field("m_delay", &CrystalFlowEffect::m_delay)
        .Method("StartAnim", &CrystalFlowEffect::StartAnim)
        .Method("StopInvoke", &CrystalFlowEffect::StopInvoke)
        .Method("MoveToUI", &CrystalFlowEffect::MoveToUI)
        .Method("UpdateUI", &CrystalFlowEffect::UpdateUI)
        .Method("StartAction", &CrystalFlowEffect::StartAction);
}
