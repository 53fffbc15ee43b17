#pragma once
#include "platform/physics/Joint.h"

// Turns about the axis only; with `m_useLimits`, between `m_lowerLimit` and
// `m_upperLimit` degrees from the rest pose.
class HingeJoint : public Joint {
public:
    bool UseLimits() const { return m_useLimits; }
    float LowerLimit() const { return m_lowerLimit; }
    float UpperLimit() const { return m_upperLimit; }
    void SetLimits(bool use, float lower, float upper);

    static void RegisterType();

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
    int FrameAxis() const override { return 2; }

private:
    bool m_useLimits = false;
    float m_lowerLimit = -90.0f;
    float m_upperLimit = 90.0f;
};
