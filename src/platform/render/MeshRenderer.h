#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

// Draws its node's MeshFilter: vertex colours times the material's "_Color",
// flat shaded by the scene's light; the float "_Glow" (0..1) lifts it towards
// unlit. A material with the shader "background" instead shades the mesh
// unlit from "_Color0" at its lowest point to "_Color1" at its highest (a
// backdrop whose colours a stage sets). Each copy gets its own material.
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
