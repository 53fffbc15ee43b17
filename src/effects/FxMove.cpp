/*
 * Adds a growing share of an offset to the local position recorded at the first update with a
 * target.
 */
#include "effects/FxMove.h"

FxMove::FxMove(const glm::vec3& _offset, float fxTime, bool _next) : Effect(fxTime, _next), offset(_offset) {}

void FxMove::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    if (first) {
        first = false;
        fromPos = t->LocalPosition();
    }
    t->SetLocalPosition(fromPos + offset * GetCoeff());
}
