/*
 * Makes Bullet's hinge from the frames the base joint works out, tied to a second body or to the
 * world. The limits are stored in degrees and take effect when the constraint is next made, which
 * SetLimits requests through SettingsChanged.
 */
#include "platform/physics/HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include "platform/scene/TypeBuilder.h"

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                              const btTransform& frameB) {
    auto hinge =
        b ? std::make_unique<btHingeConstraint>(a, *b, frameA, frameB) : std::make_unique<btHingeConstraint>(a, frameA);
    // A new Bullet hinge turns freely, so no call is needed without limits. The default 90 degrees
    // becomes about 1.571 radians.
    if (m_useLimits) hinge->setLimit(btRadians(m_lowerLimit), btRadians(m_upperLimit));
    return hinge;
}

void HingeJoint::SetLimits(bool use, float lower, float upper) {
    m_useLimits = use;
    m_lowerLimit = lower;
    m_upperLimit = upper;
    SettingsChanged();
}

void HingeJoint::RegisterType() {
    TypeRegistry::Instance()
        .Register<HingeJoint, Joint>("HingeJoint")
        .Field("m_useLimits", &HingeJoint::m_useLimits)
        .Field("m_lowerLimit", &HingeJoint::m_lowerLimit)
        .Field("m_upperLimit", &HingeJoint::m_upperLimit);
}
