#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

// The scene's directional light, shining along its node's forward axis, with
// an ambient term that blends from the ground colour (faces down) to the sky
// colour (faces up).
class Light : public Component {
public:
    Color m_color{1.0f};
    float m_intensity = 1.0f;
    Color m_ambientSky{0.55f, 0.6f, 0.7f, 1.0f};
    Color m_ambientGround{0.35f, 0.3f, 0.3f, 1.0f};

    glm::vec3 Direction() const;
    static Light* Main();  // the first enabled light

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterType();
};
