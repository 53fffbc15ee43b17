/*
 * Copies a graphic so that changing one copy's material leaves the other's alone; a null material
 * stays null. Colour, material and the raycast flag are registered as fields.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/render/RenderCodecs.h"
#include "platform/scene/TypeBuilder.h"

UiGraphic::UiGraphic(const UiGraphic& other)
    : Component(other),
      m_color(other.m_color),
      m_material(other.m_material ? std::make_shared<Material>(*other.m_material) : nullptr),
      m_raycastTarget(other.m_raycastTarget) {}

void UiGraphic::RegisterType() {
    TypeRegistry::Instance()
        .Register<UiGraphic>("UiGraphic")
        .Field("m_color", &UiGraphic::m_color)
        .Field("m_material", &UiGraphic::m_material)
        .Field("m_raycastTarget", &UiGraphic::m_raycastTarget);
}
