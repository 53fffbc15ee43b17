/*
 * Places each canvas in front of the main camera, then lays out the rects that have something new,
 * in one pass that lets them share their answers about what is unchanged.
 */
#include "platform/ui/UiLayout.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

void UiLayout::AfterFrame() { Apply(Screen::Size()); }

void UiLayout::Apply(const glm::vec2& screen) {
    const Camera* camera = Camera::Main();
    for (Canvas* c : EnabledList<Canvas>::All()) PlaceCanvas(*c, camera, screen);
    // Only rects with something new are laid out (UiRect); a rect under no
    // canvas is left alone.
    UiRect::BeginPass();
    for (UiRect* r : EnabledList<UiRect>::All())
        if (r->NeedsLayout(screen) && r->FindCanvas()) r->SyncLayout(screen);
    // Outside a pass fields may be written at any time, so remembered answers must stop counting.
    UiRect::EndPass();
}

void UiLayout::PlaceCanvas(Canvas& canvas, const Camera* camera, const glm::vec2& screen) {
    if (!camera || screen.y <= 0.0f) return;
    Node* n = canvas.GetNode();
    const Node* view = camera->GetNode();
    const float d = canvas.m_planeDistance;
    // The view is 2 * d * tan(fov / 2) high at distance d: 60 degrees at 10 gives 11.55, or 0.0107
    // a pixel on 1080 rows.
    const float worldPerPixel = 2.0f * d * std::tan(camera->m_fieldOfView * Math::Deg2Rad * 0.5f) / screen.y;
    const float unit = worldPerPixel * canvas.ScaleFactor(screen);
    n->SetPosition(view->Position() + view->Forward() * d);
    n->SetRotation(view->Rotation());
    const glm::vec3 parentScale = n->Parent() ? n->Parent()->LossyScale() : glm::vec3(1.0f);
    // Dividing cancels the parent's scale.
    n->SetLocalScale(glm::vec3(unit) / parentScale);
}

