/*
 * Blends the three Euler angles as plain numbers, so a turn from 350 to 10 goes back through 180.
 */
#include "effects/FxRotateXYZ.h"

#include "platform/math/MathUtil.h"

FxRotateXYZ::FxRotateXYZ(const glm::vec3& from, const glm::vec3& to, float fxTime, bool _next)
    : Effect(fxTime, _next), _from(from), _to(to) {}

void FxRotateXYZ::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    t->SetLocalRotation(Math::Euler(IsEnd() ? _to : _from + (_to - _from) * GetCoeff()));
}
