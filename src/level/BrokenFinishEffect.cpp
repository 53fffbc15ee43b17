/*
 * Swaps the finish strip for a burst of loose pieces and throws them by the hero's speed. Check,
 * run through OnHeroHit or by its registered name, places the template, finds the pieces with a
 * sphere query around the hero, pushes each one and then hides the strip.
 */
#include "level/BrokenFinishEffect.h"

#include "data/Vibro.h"
#include "game/Game.h"
#include "level/SceneObject.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/TypeBuilder.h"

void BrokenFinishEffect::Check() {
    Vibro::Medium();
    Node* self = GetNode();
    if (Node* tmpl = m_BrokenFinishPlane.Get()) {
        Node* burst = Engine::Get().GetScene().Instantiate(*tmpl, self->Position(), self->Rotation());
        SceneObject::AddBrokenPart(burst);
    }
    glm::vec3 heroPos(0.0f), heroVel(0.0f);
    if (Game* game = Game::Instance(); game && game->m_hero) {
        heroPos = game->m_hero->HeroPosition();
        heroVel = game->m_hero->BodyVelocity();
    }
    // The new pieces join the world with this query.
    Physics::OverlapSphere(heroPos, radius, Layers::AllLayers, m_hits);
    // The speed scales both pushes, so a motionless hero, or none at all, gives them zero
    // strength.
    const float s = glm::length(heroVel);
    for (Collider* c : m_hits) {
        Node* n = c->GetNode();
        // The query covers all layers, so the tag keeps other bodies nearby from being thrown.
        if (!n->CompareTag("FinishBrokenPart")) continue;
        RigidBody* body = c->AttachedRigidBody();
        if (!body) continue;
        const glm::vec3 side = n->Position().x > 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
        const glm::vec3 d = glm::vec3(0, 0, 1) + side * 0.3f;
        // Forward along z and outward by the sign of the piece's world x: at speed 20 and power 1
        // a piece on the right gets (6, 0, 20).
        body->AddForce(d * power * s, ForceMode::Impulse);
        body->AddExplosionForce(power * s, heroPos, radius, upwards);
    }
    self->SetActive(false);
}

void BrokenFinishEffect::RegisterType() {
    TypeRegistry::Instance()
        .Register<BrokenFinishEffect>("BrokenFinishEffect")
        .Field("m_BrokenFinishPlane", &BrokenFinishEffect::m_BrokenFinishPlane)
        .Field("m_PlaneMesh", &BrokenFinishEffect::m_PlaneMesh)
        .Field("radius", &BrokenFinishEffect::radius)
        .Field("power", &BrokenFinishEffect::power)
        .Field("upwards", &BrokenFinishEffect::upwards)
        .Method("Check", &BrokenFinishEffect::Check);
}
