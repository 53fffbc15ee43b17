/*
 * Registers the image's fields by name on top of UiGraphic's; the numbers beside the type names
 * must match Image::Type.
 */
#include "platform/ui/Image.h"

#include "platform/render/RenderCodecs.h"
#include "platform/scene/TypeBuilder.h"

void Image::RegisterType() {
    TypeRegistry::Instance()
        .Register<Image, UiGraphic>("Image")
        .Field("m_sprite", &Image::m_sprite)
        .Field("m_fillAmount", &Image::m_fillAmount)
        .Enum("m_type", &Image::m_type, {{"Simple", 0}, {"Sliced", 1}})
        .Field("m_border", &Image::m_border)
        .Field("m_borderScale", &Image::m_borderScale);
}
