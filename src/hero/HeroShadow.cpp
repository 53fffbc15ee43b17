/*
 * Lays a disc on the ground below the hero that grows and fades with height and changes colour
 * when the ground is coming up fast. OnUpdate casts twice: straight down for the height that
 * drives the warning, size and fade, then along m_castAlong for where the disc lies. The disc is
 * hidden when either ray misses, at full fade, and while the hero is waiting or crashed.
 */
#include "hero/HeroShadow.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "hero/Hero.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void HeroShadow::OnCreate() {
    if (!m_hero) m_hero = Ref<Hero>(GetNode()->GetComponent<Hero>());
    if (Node* disc = m_shadow.Get()) {
        m_renderer = Ref<MeshRenderer>(disc->GetComponentInChildren<MeshRenderer>(true));  // the disc starts hidden
        // Its own material: the disc's colour changes with the height.
        if (MeshRenderer* r = m_renderer.Get()) r->GetMaterial();
    }
}

// Compares the height with the distance sunk in m_warnTime: at a sink of 20 and a time of 0.5, it
// warns below 10, if m_warnHeight allows. A height of -1, meaning no ground, and a rising hero
// give false.
bool HeroShadow::Warns(float height, float sink) const {
    return height >= 0.0f && height < m_warnHeight && sink > 0.0f && height < sink * m_warnTime;
}

void HeroShadow::OnUpdate() {
    Node* disc = m_shadow.Get();
    Hero* hero = m_hero.Get();
    if (!disc || !hero) return;
    // Cleared first, so the early returns below leave "no ground" and no warning behind.
    m_height = -1.0f;
    m_near = false;
    const FlightPhase phase = hero->Phase();
    // The ragdoll has its own shadowless tumble; at the start the hero stands on its platform.
    const bool shown = phase != FlightPhase::Crashed && phase != FlightPhase::Waiting;
    RaycastHit hit;
    // Leaves out the "Player" layer, or the ray could stop at the hero's own colliders.
    const int mask = Layers::DefaultRaycastLayers() & ~Layers::GetMask({"Player"});
    const glm::vec3 at = hero->GetNode()->Position();
    if (!shown || !Physics::Raycast(at, glm::vec3(0, -1, 0), 400.0f, mask, hit)) {
        disc->SetActive(false);
        return;
    }
    m_height = hit.distance;
    const float sink = hero->m_rb ? -hero->m_rb->Velocity().y : 0.0f;
    m_near = phase == FlightPhase::Flying && Warns(m_height, sink);
    // Faded out by height: no need to look for where the disc would lie.
    const float t = std::clamp(m_height / m_fadeHeight, 0.0f, 1.0f);
    // A zero vector cannot be normalized, and one not pointing down could miss the ground; both
    // fall back to straight down.
    const glm::vec3 along = glm::length(m_castAlong) > 0.0f && m_castAlong.y < 0.0f ? glm::normalize(m_castAlong) : glm::vec3(0, -1, 0);
    if (t >= 1.0f || !Physics::Raycast(at, along, 400.0f, mask, hit)) {
        disc->SetActive(false);
        return;
    }
    disc->SetActive(true);
    // Lifted slightly along the normal, so the disc does not flicker against the surface it lies
    // on.
    disc->SetPosition(hit.point + hit.normal * 0.04f);
    disc->SetRotation(glm::rotation(glm::vec3(0, 1, 0), hit.normal));
    disc->SetLocalScale(glm::vec3(m_nearScale + (m_farScale - m_nearScale) * t));
    if (MeshRenderer* r = m_renderer.Get(); r && r->m_material) {
        Color c = m_near ? m_warnColor : m_color;
        // Fades the chosen colour's own alpha: at a quarter of m_fadeHeight, three quarters of it
        // remain.
        c.w *= 1.0f - t;
        r->m_material->color(c);
    }
}

void HeroShadow::RegisterType() {
    TypeRegistry::Instance()
        .Register<HeroShadow>("HeroShadow")
        .Field("m_hero", &HeroShadow::m_hero)
        .Field("m_shadow", &HeroShadow::m_shadow)
        .Field("m_castAlong", &HeroShadow::m_castAlong)
        .Field("m_color", &HeroShadow::m_color)
        .Field("m_warnColor", &HeroShadow::m_warnColor)
        .Field("m_fadeHeight", &HeroShadow::m_fadeHeight)
        .Field("m_nearScale", &HeroShadow::m_nearScale)
        .Field("m_farScale", &HeroShadow::m_farScale)
        .Field("m_warnTime", &HeroShadow::m_warnTime)
        .Field("m_warnHeight", &HeroShadow::m_warnHeight);
}
