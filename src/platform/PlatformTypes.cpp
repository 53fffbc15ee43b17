#include "platform/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/input/TouchSurface.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGraphic.h"

void RegisterPlatformTypes() {
    TouchSurface::RegisterType();
    Animator::RegisterType();
    SkyRenderer::RegisterType();
    SpriteRenderer::RegisterType();
    UiGraphic::RegisterType();
    Image::RegisterType();
    TextLabel::RegisterType();
}
