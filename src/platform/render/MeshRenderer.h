#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

// Draws its node's MeshFilter: vertex colours times the material's "_Color",
// flat shaded by the scene's light; the float "_Glow" (0..1) lifts it towards
// unlit. Each copy gets its own material.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    MaterialHandle m_material;
    bool m_receiveFog = true;
    bool m_doubleSided = false;  // thin open surfaces (a canopy) show both sides

    // The material, made on first use so a colour can be set at run time.
    Material* GetMaterial();

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterType();
};
