/*
 * Rebuilds the target's rotation with a blended y angle, using one space for both the read and the
 * write.
 */
#include "effects/FxRotateY.h"

#include "platform/math/MathUtil.h"

FxRotateY::FxRotateY(float from, float to, bool localPos, float fxTime, bool _next)
    : Effect(fxTime, _next), _from(from), _to(to), _localPos(localPos) {}

void FxRotateY::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    const glm::vec3 e = Math::EulerAngles(_localPos ? t->LocalRotation() : t->Rotation());
    // At the end the angle is set as given, free of rounding from the blend.
    const float a = IsEnd() ? _to : _from + GetCoeff() * (_to - _from);
    const glm::quat q = Math::Euler(e.x, a, e.z);
    if (_localPos)
        t->SetLocalRotation(q);
    else
        t->SetRotation(q);
}
