#include "hero/CameraController.h"

#include "game/Game.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

CameraController::CameraController() { _instance = this; }

CameraController::~CameraController() {
    if (_instance == this) _instance = nullptr;
}

// Taken at creation, which comes before any component's start: the game's
// first restart resets the camera and must find these already set.
void CameraController::OnCreate() {
    m_near.reserve(16);
    m_faded.reserve(16);
    m_isMove = true;
    m_StartRotation = GetNode()->Rotation();
    m_startCamOffset = m_camOffset;
}

void CameraController::Reset() {
    m_clearDistance = NotHeld;
    m_camOffset = m_startCamOffset;
    m_isMove = true;
    m_lerpPos = 0.5f;
    GetNode()->SetRotation(m_StartRotation);
}

void CameraController::OnFixedUpdate() {
    const float dt = Engine::Get().GetClock().FixedDeltaTime();
    Node* self = GetNode();
    if (m_animFinish) {
        if (!m_isMove) return;
        const float t = m_lerpAnimSpeed * dt;
        m_camOffset = Math::Slerp(m_camOffset, m_camOffsetFinishAnim, t);
        const glm::quat rot = self->Rotation();
        // The rotation's z component read as degrees, as the finish shot always has.
        self->SetRotation(Math::Lerp(rot, Math::Euler(30.0f, -15.0f, rot.z), t));
    }
    Game* game = Game::Instance();
    Hero* hero = Hero::FromGame();
    if (game && game->m_hero)
        if (Node* followed = game->m_PlayerRagdoll.Get()) {
            self->SetPosition(Math::Lerp(self->Position(), followed->Position() + m_camOffset, m_lerpPos));
            KeepClear(followed->Position());
            FadeNear(followed->Position());
        }
    if (m_isMove) {
        const float forward = hero && hero->m_rb ? hero->m_rb->Velocity().z : 0.0f;
        CameraEstrangement(forward > m_minSpeedEstrangement);
    } else {
        m_lerpPos -= 0.75f * dt;
    }
    if (Node* lines = m_SpeedTrails.Get()) lines->SetActive(hero && hero->State().speed > m_minSpeedTrailActive);
}

// Pulling in rather than fading what is in the way: the picture stays
// opaque and readable and the lens never ends up inside a mesh, which a fade
// cannot promise. Only the crates fade (FadeNear): a hero smashing through a
// wall of them is inside it, and no place near the hero is clear of them.
void CameraController::KeepClear(const glm::vec3& target) {
    Node* self = GetNode();
    // From a little over the hero's middle: a hero lying on the ground still sees out.
    const glm::vec3 from = target + glm::vec3(0.0f, 0.4f, 0.0f);
    const glm::vec3 out = self->Position() - from;
    const float wanted = glm::length(out);
    if (wanted < 1e-3f) return;
    const glm::vec3 dir = out / wanted;
    const glm::vec3 side = glm::normalize(glm::abs(dir.y) < 0.95f ? glm::cross(dir, glm::vec3(0, 1, 0)) : glm::vec3(1, 0, 0));
    const glm::vec3 up = glm::cross(side, dir);
    static const int mask = Layers::GetMask({"Ground", "PlatformCollider", "CameraBlock"});
    float free = wanted + m_clearance;
    bool blocked = false;
    const glm::vec3 offsets[5] = {glm::vec3(0.0f), side, -side, up, -up};
    for (const glm::vec3& o : offsets) {
        RaycastHit hit;
        if (Physics::Raycast(from + o * m_clearance, dir, free, mask, hit)) {
            free = std::min(free, hit.distance);
            blocked = true;
        }
    }
    // In at once; once held in, back out gently.
    const float dt = Engine::Get().GetClock().FixedDeltaTime();
    const float allowed = blocked ? std::max(free - m_clearance, m_minDistance) : wanted;
    const float limit = std::min(allowed, m_clearDistance + m_easeOutSpeed * dt);
    if (wanted > limit + 1e-4f) {
        self->SetPosition(from + dir * limit);
        m_clearDistance = limit;
    } else {
        m_clearDistance = NotHeld;
    }
}

void CameraController::FadeNear(const glm::vec3& target) {
    static const int mask = Layers::GetMask({"CameraFade"});
    // The ball between the lens and the hero: what could stand in the way or at the lens.
    const glm::vec3 lens = GetNode()->Position();
    Physics::OverlapSphere((lens + target) * 0.5f, glm::length(lens - target) * 0.5f + m_fadeMargin, mask, m_near);
    for (const Ref<MeshRenderer>& r : m_faded)
        if (MeshRenderer* m = r.Get()) {
            const Color c = m->GetMaterial()->color();
            m->GetMaterial()->color(Color(c.x, c.y, c.z, 1.0f));
        }
    m_faded.clear();
    for (Collider* c : m_near) {
        MeshRenderer* r = c->GetNode()->GetComponent<MeshRenderer>();
        if (!r || m_faded.size() == m_faded.capacity()) continue;
        const Color col = r->GetMaterial()->color();
        r->GetMaterial()->color(Color(col.x, col.y, col.z, m_fadeAlpha));
        m_faded.emplace_back(r);
    }
}

void CameraController::CameraEstrangement(bool increase) {
    if (m_animFinish) return;
    const float t = m_LeprEstrangementSpeed * Engine::Get().GetClock().FixedDeltaTime();
    Node* self = GetNode();
    if (increase) {
        self->SetRotation(Math::Lerp(self->Rotation(), Math::Euler(25.0f, -14.0f, m_StartRotation.z), t));
        m_camOffset = Math::Slerp(m_camOffset, glm::vec3(1.9f, 5.2f, -8.0f), t);
    } else {
        self->SetRotation(Math::Lerp(self->Rotation(), m_StartRotation, 2.0f * t));
        m_camOffset = Math::Slerp(m_camOffset, m_startCamOffset, 2.0f * t);
    }
}

void CameraController::RegisterType() {
    TypeRegistry::Instance()
        .Register<CameraController>("CameraController")
        .Field("m_camOffset", &CameraController::m_camOffset)
        .Field("m_camOffsetFinishAnim", &CameraController::m_camOffsetFinishAnim)
        .Field("m_SpeedTrails", &CameraController::m_SpeedTrails)
        .Field("m_minSpeedTrailActive", &CameraController::m_minSpeedTrailActive)
        .Field("m_minSpeedEstrangement", &CameraController::m_minSpeedEstrangement)
        .Field("m_LeprEstrangementSpeed", &CameraController::m_LeprEstrangementSpeed)
        .Field("m_lerpAnimSpeed", &CameraController::m_lerpAnimSpeed)
        .Field("m_skyRenderer", &CameraController::m_skyRenderer)
        .Field("m_clearance", &CameraController::m_clearance)
        .Field("m_minDistance", &CameraController::m_minDistance)
        .Field("m_easeOutSpeed", &CameraController::m_easeOutSpeed)
        .Field("m_fadeMargin", &CameraController::m_fadeMargin)
        .Field("m_fadeAlpha", &CameraController::m_fadeAlpha)
        .Method("Reset", &CameraController::Reset)
        .Method("GameOver", &CameraController::GameOver)
        .Method("Finish", &CameraController::Finish);
}
