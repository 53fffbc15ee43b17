/*
 * Blends the target's local scale, component by component, between two given scales, whatever
 * scale the target had before the effect.
 */
#include "effects/FxScale.h"

FxScale::FxScale(float fromScale, float toScale, float fxTime, bool _next)
    : FxScale(glm::vec3(fromScale), glm::vec3(toScale), fxTime, _next) {}

FxScale::FxScale(const glm::vec3& fromScale, const glm::vec3& toScale, float fxTime, bool _next)
    : Effect(fxTime, _next), _from(fromScale), _to(toScale) {}

void FxScale::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    t->SetLocalScale(_from + (_to - _from) * GetCoeff());
}
