/*
 * Puts the component on the enabled list that RenderSystem walks to draw sprites, and takes it off
 * when disabled.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/EnabledList.h"
#include "platform/render/RenderCodecs.h"
#include "platform/scene/TypeBuilder.h"

// The material is cloned, so recolouring one copy leaves the other alone; a null one stays null.
// The texture handle is shared.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      m_sprite(other.m_sprite),
      m_color(other.m_color),
      m_material(other.m_material ? std::make_shared<Material>(*other.m_material) : nullptr) {}

void SpriteRenderer::OnEnable() { EnabledList<SpriteRenderer>::Add(this); }

void SpriteRenderer::OnDisable() { EnabledList<SpriteRenderer>::Remove(this); }

void SpriteRenderer::RegisterType() {
    TypeRegistry::Instance()
        .Register<SpriteRenderer>("SpriteRenderer")
        .Field("m_sprite", &SpriteRenderer::m_sprite)
        .Field("m_color", &SpriteRenderer::m_color)
        .Field("m_material", &SpriteRenderer::m_material);
}
