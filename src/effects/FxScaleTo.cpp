/*
 * Blends the target's local scale to a value from the one found at the first update with a target.
 */
#include "effects/FxScaleTo.h"

FxScaleTo::FxScaleTo(const glm::vec3& toScale, float fxTime, bool _next) : Effect(fxTime, _next), _to(toScale) {}

void FxScaleTo::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    if (_first) {
        _first = false;
        _from = t->LocalScale();
    }
    t->SetLocalScale(_from + (_to - _from) * GetCoeff());
}
