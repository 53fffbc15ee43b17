#include "effects/FxMoveRigidTo.h"

FxMoveRigidTo::BodyMover& FxMoveRigidTo::Mover() {
    static BodyMover mover;
    return mover;
}

void FxMoveRigidTo::SetBodyMover(BodyMover mover) { Mover() = std::move(mover); }

FxMoveRigidTo::FxMoveRigidTo(const glm::vec3& pos, float fxTime, bool _next) : Effect(fxTime, _next), toPos(pos) {}

void FxMoveRigidTo::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    if (first) {
        first = false;
        fromPos = t->Position();
    }
    const glm::vec3 p = fromPos + (toPos - fromPos) * GetCoeff();
    const BodyMover& mover = Mover();
    if (!mover || !mover(*t, p)) t->SetPosition(p);
}
