/*
 * Pushes the hero's body down by m_forceDown on each call. The body is looked up through the game
 * on first use and kept until StartReset or until the reference empties.
 */
#include "hero/HeroMoveForward.h"

#include "game/Game.h"
#include "hero/Hero.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeBuilder.h"

RigidBody* HeroMoveForward::HeroBody() {
    if (!m_body)
        if (Hero* hero = Hero::FromGame()) m_body = hero->m_rb;
    return m_body.Get();
}

// Neither argument changes the push; without a hero nothing happens.
void HeroMoveForward::MoveForward(bool, bool) {
    if (RigidBody* body = HeroBody()) body->AddForce(glm::vec3(0, -1, 0) * m_forceDown, ForceMode::Force);
}

void HeroMoveForward::StartReset() { m_body.Reset(); }

void HeroMoveForward::RegisterType() {
    TypeRegistry::Instance()
        .Register<HeroMoveForward>("HeroMoveForward")
        .Field("m_forceDown", &HeroMoveForward::m_forceDown)
        .Method("StartReset", &HeroMoveForward::StartReset);
}
