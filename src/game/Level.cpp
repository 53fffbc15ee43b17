#include "game/Level.h"

#include <vector>

#include "game/FollowCamera.h"
#include "game/Game.h"
#include "platform/physics/Collider.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/TypeBuilder.h"

void Level::EnableLevel(bool isEnable) { GetNode()->SetActive(isEnable); }

void Level::ShowCrystals(bool show) {
    if (Node* crystals = m_crystals.Get()) crystals->SetActive(show);
}

void Level::OnEnable() {
    m_haveBounds = false;
    Game* game = Game::Instance();
    if (!game || !game->m_cameraController) return;
    if (SkyRenderer* sky = game->m_cameraController->GetSkyRenderer()) sky->SetGradient(m_gradient);
}

bool Level::GroundBounds(glm::vec3& min, glm::vec3& max) {
    if (!m_haveBounds) {
        // Measured once per activation: the ground and the platforms stand still.
        const int mask = Layers::GetMask({"Ground", "PlatformCollider"});
        std::vector<Collider*> colliders;
        GetNode()->GetComponentsInChildren<Collider>(colliders);
        for (Collider* c : colliders) {
            glm::vec3 lo, hi;
            if (c->IsTrigger() || !(mask & (1 << c->GetNode()->Layer())) || !c->WorldBounds(lo, hi)) continue;
            m_boundsMin = m_haveBounds ? glm::min(m_boundsMin, lo) : lo;
            m_boundsMax = m_haveBounds ? glm::max(m_boundsMax, hi) : hi;
            m_haveBounds = true;
        }
    }
    min = m_boundsMin;
    max = m_boundsMax;
    return m_haveBounds;
}

void Level::RegisterType() {
    TypeRegistry::Instance()
        .Register<Level>("Level")
        .Field("m_finishPoint", &Level::m_finishPoint)
        .Field("m_crystals", &Level::m_crystals)
        .Field("m_gradient", &Level::m_gradient);
}
