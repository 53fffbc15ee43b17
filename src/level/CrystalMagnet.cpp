/*
 * Pulls a crystal to the hero in two stages kept in two flags. OnUpdate first waits for the hero
 * to come within m_minDistancleToPlayer, then steps toward it each frame until the crystal's mesh
 * is hidden or gone. OnEnable clears both flags, so a crystal enabled again waits afresh.
 */
#include "level/CrystalMagnet.h"

#include "game/Game.h"
#include "level/Crystal.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/TypeBuilder.h"

void CrystalMagnet::OnCreate() { m_crystal = Ref<Crystal>(GetNode()->GetComponent<Crystal>()); }

void CrystalMagnet::OnEnable() {
    m_startEffect = false;
    m_stopMove = false;
}

void CrystalMagnet::OnUpdate() {
    if (m_stopMove) return;
    Game* game = Game::Instance();
    if (!game || !game->m_hero) return;
    Node* self = GetNode();
    const glm::vec3 hero = game->m_hero->HeroPosition();
    if (m_startEffect) {
        // At speed 25 and 60 frames a second this is about 0.42 units a frame.
        const float step = m_speed * Engine::Get().GetClock().DeltaTime();
        self->SetPosition(Math::MoveTowards(self->Position(), hero, step));
        const Crystal* crystal = m_crystal.Get();
        // A hidden mesh is the sign that the crystal was taken; without a Crystal component the
        // pull ends after one step.
        if (!crystal || !crystal->m_mesh || !crystal->m_mesh->ActiveSelf()) m_stopMove = true;
        return;
    }
    // The pull begins in the next frame.
    if (glm::distance(self->Position(), hero) < m_minDistancleToPlayer) m_startEffect = true;
}

void CrystalMagnet::RegisterType() {
    TypeRegistry::Instance()
        .Register<CrystalMagnet>("CrystalMagnet")
        .Field("m_minDistancleToPlayer", &CrystalMagnet::m_minDistancleToPlayer)
        .Field("m_speed", &CrystalMagnet::m_speed);
}
