/*
 * Keeps enabled mesh renderers in a shared list, gives each copy a material of its own, and
 * registers the three scene fields.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/EnabledList.h"
#include "platform/render/RenderCodecs.h"
#include "platform/scene/TypeBuilder.h"

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      m_material(other.m_material ? std::make_shared<Material>(*other.m_material) : nullptr),
      m_receiveFog(other.m_receiveFog),
      m_doubleSided(other.m_doubleSided) {}

// Never returns null. The renderer keeps ownership, so the pointer must not be held after
// m_material is replaced.
Material* MeshRenderer::GetMaterial() {
    if (!m_material) m_material = std::make_shared<Material>();
    return m_material.get();
}

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }

void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }

void MeshRenderer::RegisterType() {
    TypeRegistry::Instance()
        .Register<MeshRenderer>("MeshRenderer")
        .Field("m_material", &MeshRenderer::m_material)
        .Field("m_receiveFog", &MeshRenderer::m_receiveFog)
        .Field("m_doubleSided", &MeshRenderer::m_doubleSided);
}
