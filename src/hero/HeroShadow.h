#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Hero;
class MeshRenderer;
class Node;

// A soft dark disc where the hero's shadow falls, so a player reads its
// height: small and dark near a low hero, wider and fainter as it climbs.
// It falls along m_castAlong, forward and down: straight down the spot
// would lie under the bottom of the view while the hero is high. While the
// hero sinks toward the ground it would reach within m_warnTime, the disc
// turns m_warnColor and the HUD warns (NearGround).
class HeroShadow : public Component {
public:
    Ref<Hero> m_hero;
    Ref<Node> m_shadow;  // a flat disc, placed in the world each frame
    glm::vec3 m_castAlong{0.0f, -1.0f, 1.0f};
    Color m_color{0.05f, 0.08f, 0.2f, 0.45f};
    Color m_warnColor{1.0f, 0.2f, 0.2f, 0.6f};
    float m_fadeHeight = 24.0f;  // gone at this height
    float m_nearScale = 1.0f;
    float m_farScale = 2.2f;
    float m_warnTime = 0.9f;    // seconds from the ground at the current sink
    float m_warnHeight = 8.0f;  // never a warning higher than this

    // Straight over the ground (or a platform) under the hero; < 0 when nothing is.
    float Height() const { return m_height; }
    bool NearGround() const { return m_near; }
    // The warning for a hero `height` over the ground sinking at `sink` (> 0 down).
    bool Warns(float height, float sink) const;

    void OnCreate() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    float m_height = -1.0f;
    bool m_near = false;
    Ref<MeshRenderer> m_renderer;
};
