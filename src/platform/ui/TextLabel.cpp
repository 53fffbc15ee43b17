/*
 * Registers a label's own fields with the type registry on top of those of UiGraphic, with the
 * alignment stored as an enum under three names.
 */
#include "platform/ui/TextLabel.h"

#include "platform/scene/TypeBuilder.h"

void TextLabel::RegisterType() {
    TypeRegistry::Instance()
        .Register<TextLabel, UiGraphic>("TextLabel")
        .Field("m_text", &TextLabel::m_text)
        .Field("m_fontSize", &TextLabel::m_fontSize)
        .Enum("m_align", &TextLabel::m_align, {{"Left", 0}, {"Center", 1}, {"Right", 2}})
        .Field("m_shadowColor", &TextLabel::m_shadowColor)
        .Field("m_shadowOffset", &TextLabel::m_shadowOffset);
}
