/*
 * Writes a blended alpha to the target's graphic, first from onStart and then from the coefficient
 * at each update.
 */
#include "effects/FxOpacity.h"

#include "platform/math/MathUtil.h"
#include "platform/ui/UiGraphic.h"

FxOpacity::FxOpacity(float a, float b, float fxTime, bool _next) : Effect(fxTime, _next), alphaFrom(a), alphaTo(b) {}

// Puts the starting alpha on at once, without waiting for an update.
void FxOpacity::onStart() { SetOpacity(alphaFrom); }

void FxOpacity::Update() { SetOpacity(Math::Lerp(alphaFrom, alphaTo, GetCoeff())); }

void FxOpacity::SetOpacity(float f) {
    Node* t = GetTargetObj();
    if (!t) return;
    UiGraphic* g = t->GetComponent<UiGraphic>();
    if (!g) return;
    const Color c = g->color();
    g->color(Color(c.x, c.y, c.z, f));
}
