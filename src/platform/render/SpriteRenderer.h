#pragma once
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

// A picture in the world, facing its node's forward axis, one world unit per
// 100 pixels, tinted by its colour and its material's "_Color" (or, with the
// shader "background", from "_Color0" at the bottom to "_Color1" at the top).
// Each copy gets its own material.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other);

    Sprite m_sprite;
    Color m_color{1.0f};
    MaterialHandle m_material;

    Material* GetMaterial() const { return m_material.get(); }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();
};
