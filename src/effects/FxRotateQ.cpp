/*
 * Blends two fixed local rotations by the coefficient and sets the exact end rotation once the
 * effect has ended.
 */
#include "effects/FxRotateQ.h"

#include "platform/math/MathUtil.h"

FxRotateQ::FxRotateQ(const glm::quat& from, const glm::quat& to, float fxTime, bool _next)
    : Effect(fxTime, _next), _from(from), _to(to) {}

void FxRotateQ::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    t->SetLocalRotation(IsEnd() ? _to : Math::Lerp(_from, _to, GetCoeff()));
}
