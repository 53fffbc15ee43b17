#include "hero/CameraController.h"

#include "game/Game.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

CameraController::CameraController() { _instance = this; }

CameraController::~CameraController() {
    if (_instance == this) _instance = nullptr;
}

// Taken at creation, which comes before any component's start: the game's
// first restart resets the camera and must find these already set.
void CameraController::OnCreate() {
    m_isMove = true;
    m_StartRotation = GetNode()->Rotation();
    m_startCamOffset = m_camOffset;
}

void CameraController::Reset() {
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
        if (Node* followed = game->m_PlayerRagdoll.Get())
            self->SetPosition(Math::Lerp(self->Position(), followed->Position() + m_camOffset, m_lerpPos));
    if (m_isMove) {
        const float forward = hero && hero->m_rb ? hero->m_rb->Velocity().z : 0.0f;
        CameraEstrangement(forward > m_minSpeedEstrangement);
    } else {
        m_lerpPos -= 0.75f * dt;
    }
    if (Node* lines = m_SpeedTrails.Get()) lines->SetActive(hero && hero->State().speed > m_minSpeedTrailActive);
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
        .Method("Reset", &CameraController::Reset)
        .Method("GameOver", &CameraController::GameOver)
        .Method("Finish", &CameraController::Finish);
}
