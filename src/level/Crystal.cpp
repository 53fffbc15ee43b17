/*
 * Flies a copy of a taken crystal's model to the HUD icon. Check takes the crystal and borrows a
 * copy from the FlyingCopies pool; OnUpdate moves it until Arrive, then waits a moment and returns
 * it. m_go holds the borrowed copy and m_move tells flight from waiting, so a set m_go with m_move
 * false means the copy has arrived.
 */
#include "level/Crystal.h"

#include "game/RunHud.h"
#include "level/FlyingCopies.h"
#include "level/HudTarget.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/TypeBuilder.h"

namespace {
const glm::vec3 TakenScale(222.0f);
const glm::vec3 IconScale(100.0f);
const glm::vec3 ArrivedScale(111.0f);
constexpr float ArriveDistance = 0.05f;
constexpr float RemoveAfter = 0.1f;
}  // namespace

void Crystal::Check() {
    SceneObject::Check();
    TakeUiEffect();
}

// The copies are made with the stage, not in the step that takes the crystal.
void Crystal::OnStart() {
    RunHud* hud = HudTarget::Hud();
    Node* parent = hud ? hud->HudObject() : nullptr;
    if (Node* mesh = m_mesh.Get(); mesh && parent) FlyingCopies::Prepare(*parent, *mesh);
}

void Crystal::TakeUiEffect() {
    Node* mesh = m_mesh.Get();
    RunHud* hud = HudTarget::Hud();
    Node* parent = hud ? hud->HudObject() : nullptr;
    if (!mesh || !parent || !hud->GemIcon()) return;
    // m_go can hold just one copy, so one still out goes back before the next is taken.
    GiveBack();
    Node* copy = FlyingCopies::Prepare(*parent, *mesh).Take(*mesh, GetNode()->Position());
    copy->SetLocalScale(TakenScale);
    m_go = Ref<Node>(copy);
    m_move = true;
}

void Crystal::GiveBack() {
    Node* copy = m_go.Get();
    // The state is cleared before the copy is handed on, so a second call finds nothing to return.
    m_go = Ref<Node>();
    m_move = false;
    m_giveBackIn = 0.0f;
    if (!copy) return;
    if (auto* pool = copy->Parent() ? copy->Parent()->GetComponent<FlyingCopies>() : nullptr)
        pool->Give(*copy);
    else
        copy->SetActive(false);
}

// A copy left flying when the stage goes would stay in the HUD.
void Crystal::OnDisable() { GiveBack(); }

void Crystal::OnUpdate() {
    if (!m_move) {
        // Counts down the RemoveAfter seconds set by Arrive, during which the copy rests on the
        // icon.
        if (m_go && (m_giveBackIn -= Engine::Get().GetClock().DeltaTime()) <= 0.0f) GiveBack();
        return;
    }
    Node* copy = m_go.Get();
    RunHud* hud = HudTarget::Hud();
    Node* icon = hud ? hud->GemIcon() : nullptr;
    if (!copy || !icon) {
        // The HUD went away under it: the copy has nowhere to go.
        GiveBack();
        return;
    }
    const float step = m_ui_TakeAnimSpeed * Engine::Get().GetClock().DeltaTime();
    // Asked for again each frame, so the copy follows an icon whose world point moves.
    const glm::vec3 target = HudTarget::WorldPoint(*icon);
    copy->SetPosition(Math::MoveTowards(copy->Position(), target, step));
    // At the default speed of 30 the copy travels 30 units a second while its scale changes at 30
    // * 40 = 1200 a second.
    copy->SetLocalScale(Math::MoveTowards(copy->LocalScale(), IconScale, step * 40.0f));
    if (glm::distance(copy->Position(), target) < ArriveDistance) Arrive(*copy);
}

void Crystal::Arrive(Node& copy) {
    // Slightly larger than the icon's scale, 111 against 100, for the 0.1 s until GiveBack.
    copy.SetLocalScale(ArrivedScale);
    m_giveBackIn = RemoveAfter;
    m_move = false;
}

void Crystal::RegisterType() {
    TypeRegistry::Instance()
        .Register<Crystal, SceneObject>("Crystal")
        .Field("m_ui_TakeAnimSpeed", &Crystal::m_ui_TakeAnimSpeed)
        .Method("Check", &Crystal::Check);
}
