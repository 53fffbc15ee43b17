#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// The root of a UI drawn in screen space. Its widgets are laid out in canvas
// units; the canvas scales them with the screen by blending the width and
// height ratios to the reference resolution (0: width, 1: height).
// Overlay: drawn over everything. Camera: the main camera draws it at the
// plane distance, so nearer 3D objects show in front of it (without a camera
// it is drawn as an overlay).
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.5f;
    int m_sortOrder = 0;             // higher canvases are drawn later and take presses first
    float m_planeDistance = 10.0f;   // world distance of its widgets in front of the camera

    RenderMode renderMode() const { return m_renderMode; }
    void renderMode(RenderMode mode) { m_renderMode = mode; }

    // Pixels per canvas unit on a screen of this size.
    float ScaleFactor(const glm::vec2& screen) const;
    // The canvas's size in canvas units.
    glm::vec2 Size(const glm::vec2& screen) const { return screen / ScaleFactor(screen); }

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterType();

private:
    mutable glm::vec2 m_scaledFor{0.0f};  // the last answer of ScaleFactor, and what it was for
    mutable glm::vec2 m_scaledReference{0.0f};
    mutable float m_scaledMatch = -1.0f;
    mutable float m_scale = 1.0f;
};
