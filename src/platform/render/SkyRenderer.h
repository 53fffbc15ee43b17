#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

// The gradient sky drawn behind everything by the camera on the same node:
// the gradient's t = 0 at the bottom of the screen, 1 at the top.
class SkyRenderer : public Component {
public:
    Gradient m_gradient;

    void SetGradient(const Gradient& g) { m_gradient = g; }
    const Gradient& GetGradient() const { return m_gradient; }

    static void RegisterType();
};
