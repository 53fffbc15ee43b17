/*
 * Works out how many pixels a canvas unit takes, keeping the last answer, and holds each canvas in
 * the list of enabled ones between OnEnable and OnDisable.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/EnabledList.h"
#include "platform/scene/TypeBuilder.h"

float Canvas::ScaleFactor(const glm::vec2& screen) const {
    // Without a usable size there is no ratio to take; 1 also keeps Size from dividing by zero.
    if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // Worked out again only when the screen or the canvas's settings change.
    if (screen == m_scaledFor && m_referenceResolution == m_scaledReference && m_matchWidthOrHeight == m_scaledMatch)
        return m_scale;
    // Blend in log space so that halving one side and doubling the other cancel out.
    const float lw = std::log2(screen.x / m_referenceResolution.x);
    const float lh = std::log2(screen.y / m_referenceResolution.y);
    // With a 1080x1920 reference and an even match, a 2160x1920 screen gives logs 1 and 0, blended
    // to 0.5, so a scale of about 1.41; 540x3840 gives -1 and 1, so exactly 1.
    m_scale = std::exp2(Math::Lerp(lw, lh, m_matchWidthOrHeight));
    m_scaledFor = screen;
    m_scaledReference = m_referenceResolution;
    m_scaledMatch = m_matchWidthOrHeight;
    return m_scale;
}

void Canvas::OnEnable() { EnabledList<Canvas>::Add(this); }

void Canvas::OnDisable() { EnabledList<Canvas>::Remove(this); }

void Canvas::RegisterType() {
    TypeRegistry::Instance()
        .Register<Canvas>("Canvas")
        .Enum("m_renderMode", &Canvas::m_renderMode, {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}})
        .Field("m_referenceResolution", &Canvas::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Field("m_sortOrder", &Canvas::m_sortOrder)
        .Field("m_planeDistance", &Canvas::m_planeDistance);
}
