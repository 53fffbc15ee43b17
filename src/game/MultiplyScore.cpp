/*
 * Writes a zone's multiplier into the running Game when a collider tagged "Player" enters; without
 * a Game the entry has no effect.
 */
#include "game/MultiplyScore.h"

#include "game/Game.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeBuilder.h"

void MultiplyScore::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    if (Game* game = Game::Instance()) game->m_gemMultiplyPrize = m_multiiply;
}

void MultiplyScore::RegisterType() {
    TypeRegistry::Instance().Register<MultiplyScore>("MultiplyScore").Field("m_multiiply", &MultiplyScore::m_multiiply);
}
