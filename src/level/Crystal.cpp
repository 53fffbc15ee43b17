#include "level/Crystal.h"

#include "game/RunHud.h"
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

void Crystal::TakeUiEffect() {
    Node* mesh = m_mesh.Get();
    RunHud* hud = HudTarget::Hud();
    Node* parent = hud ? hud->HudObject() : nullptr;
    if (!mesh || !parent || !hud->GemIcon()) return;
    Scene& scene = Engine::Get().GetScene();
    Node* copy = scene.Instantiate(*mesh, GetNode()->Position(), glm::quat(1, 0, 0, 0));
    copy->SetActive(true);
    copy->SetParent(parent, true);
    copy->SetLocalScale(TakenScale);
    m_go = Ref<Node>(copy);
    m_move = true;
}

void Crystal::OnUpdate() {
    if (!m_move) return;
    Node* copy = m_go.Get();
    RunHud* hud = HudTarget::Hud();
    Node* icon = hud ? hud->GemIcon() : nullptr;
    if (!copy || !icon) {
        // The HUD went away under it: the copy has nowhere to go.
        if (copy) Engine::Get().GetScene().Destroy(copy);
        m_move = false;
        return;
    }
    const float step = m_ui_TakeAnimSpeed * Engine::Get().GetClock().DeltaTime();
    const glm::vec3 target = HudTarget::WorldPoint(*icon);
    copy->SetPosition(Math::MoveTowards(copy->Position(), target, step));
    copy->SetLocalScale(Math::MoveTowards(copy->LocalScale(), IconScale, step * 40.0f));
    if (glm::distance(copy->Position(), target) < ArriveDistance) Arrive(*copy);
}

void Crystal::Arrive(Node& copy) {
    copy.SetLocalScale(ArrivedScale);
    Engine::Get().GetScheduler().DestroyLater(copy, RemoveAfter);
    m_move = false;
}

void Crystal::RegisterType() {
    TypeRegistry::Instance()
        .Register<Crystal, SceneObject>("Crystal")
        .Field("m_ui_TakeAnimSpeed", &Crystal::m_ui_TakeAnimSpeed)
        .Method("Check", &Crystal::Check);
}
