#pragma once
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

// Base of the UI's visible widgets: a colour with alpha (its opacity), and
// an optional material. Each copy gets its own material.
class UiGraphic : public Component {
public:
    UiGraphic() = default;
    UiGraphic(const UiGraphic& other);

    Color m_color{1.0f};
    MaterialHandle m_material;
    bool m_raycastTarget = true;  // takes presses when it is under a button

    const Color& color() const { return m_color; }
    void color(const Color& c) { m_color = c; }
    Material* GetMaterial() const { return m_material.get(); }

    static void RegisterType();
};
