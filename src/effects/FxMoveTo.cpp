/*
 * Carries the target in a straight line to a point, reading and writing the same space.
 */
#include "effects/FxMoveTo.h"

FxMoveTo::FxMoveTo(const glm::vec3& pos, bool localPos, float fxTime, bool _next)
    : Effect(fxTime, _next), local(localPos), toPos(pos) {}

void FxMoveTo::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    if (first) {
        first = false;
        fromPos = local ? t->LocalPosition() : t->Position();
    }
    // From x 2 to x 10, a coefficient of 0.25 gives 4.
    const glm::vec3 p = fromPos + (toPos - fromPos) * GetCoeff();
    if (local)
        t->SetLocalPosition(p);
    else
        t->SetPosition(p);
}
