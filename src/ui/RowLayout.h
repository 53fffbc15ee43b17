#pragma once
#include "platform/scene/Component.h"

// Lays its shown children out in one row, centred in its rect, m_spacing
// apart: the HUD's level circles around however many stage slots show.
class RowLayout : public Component {
public:
    float m_spacing = 16.0f;

    void OnUpdate() override;
    static void RegisterType();
};
