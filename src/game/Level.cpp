#include "game/Level.h"

#include "game/FollowCamera.h"
#include "game/Game.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/TypeBuilder.h"

void Level::EnableLevel(bool isEnable) { GetNode()->SetActive(isEnable); }

void Level::OnEnable() {
    Game* game = Game::Instance();
    if (!game || !game->m_cameraController) return;
    if (SkyRenderer* sky = game->m_cameraController->GetSkyRenderer()) sky->SetGradient(m_gradient);
}

void Level::RegisterType() {
    TypeRegistry::Instance()
        .Register<Level>("Level")
        .Field("m_finishPoint", &Level::m_finishPoint)
        .Field("m_gradient", &Level::m_gradient);
}
