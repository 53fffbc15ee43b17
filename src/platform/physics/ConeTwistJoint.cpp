/*
 * Makes Bullet's cone-twist constraint from the frames the base joint works out, and keeps its
 * three limits in degrees. SetLimits leaves a live constraint alone: it stores the numbers and
 * reports the change through SettingsChanged, and MakeConstraint reads them when the joint is next
 * made.
 */
#include "platform/physics/ConeTwistJoint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include "platform/scene/TypeBuilder.h"

std::unique_ptr<btTypedConstraint> ConeTwistJoint::MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) {
    auto joint = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                   : std::make_unique<btConeTwistConstraint>(a, frameA);
    // Bullet takes radians: the default swing of 45 degrees goes in as about 0.785, the default
    // twist of 20 as about 0.349.
    joint->setLimit(btRadians(m_swingLimit1), btRadians(m_swingLimit2), btRadians(m_twistLimit));
    return joint;
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
    m_swingLimit1 = swing1;
    m_swingLimit2 = swing2;
    m_twistLimit = twist;
    SettingsChanged();
}

void ConeTwistJoint::RegisterType() {
    TypeRegistry::Instance()
        .Register<ConeTwistJoint, Joint>("ConeTwistJoint")
        .Field("m_swingLimit1", &ConeTwistJoint::m_swingLimit1)
        .Field("m_swingLimit2", &ConeTwistJoint::m_swingLimit2)
        .Field("m_twistLimit", &ConeTwistJoint::m_twistLimit);
}
