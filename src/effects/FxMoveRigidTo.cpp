/*
 * Carries the target in a straight line to a world point, through its rigid body when it has one.
 */
#include "effects/FxMoveRigidTo.h"

#include "platform/physics/RigidBody.h"

FxMoveRigidTo::FxMoveRigidTo(const glm::vec3& pos, float fxTime, bool _next) : Effect(fxTime, _next), toPos(pos) {}

void FxMoveRigidTo::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    // Taken once; read again, each step would start from the already moved point.
    if (first) {
        first = false;
        fromPos = t->Position();
    }
    const glm::vec3 p = fromPos + (toPos - fromPos) * GetCoeff();
    if (RigidBody* body = t->GetComponent<RigidBody>())
        body->MovePosition(p);
    else
        t->SetPosition(p);
}
