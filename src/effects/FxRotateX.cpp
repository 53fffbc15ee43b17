/*
 * Rebuilds the target's local rotation from a blended x angle and the y and z angles it has at
 * that moment.
 */
#include "effects/FxRotateX.h"

#include "platform/math/MathUtil.h"

FxRotateX::FxRotateX(float from, float to, float fxTime, bool _next) : Effect(fxTime, _next), _from(from), _to(to) {}

void FxRotateX::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    const glm::vec3 e = Math::EulerAngles(t->LocalRotation());
    const float a = IsEnd() ? _to : _from + GetCoeff() * (_to - _from);
    t->SetLocalRotation(Math::Euler(a, e.y, e.z));
}
