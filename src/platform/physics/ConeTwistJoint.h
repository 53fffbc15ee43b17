#pragma once
#include "platform/physics/Joint.h"

// A ball joint for shoulders and hips: the connected body twists about the
// axis by at most `m_twistLimit` degrees and swings away from it by at most
// `m_swingLimit1` and `m_swingLimit2` degrees in the two directions across it.
class ConeTwistJoint : public Joint {
public:
    float SwingLimit1() const { return m_swingLimit1; }
    float SwingLimit2() const { return m_swingLimit2; }
    float TwistLimit() const { return m_twistLimit; }
    void SetLimits(float swing1, float swing2, float twist);

    static void RegisterType();

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
    int FrameAxis() const override { return 0; }

private:
    float m_swingLimit1 = 45.0f;
    float m_swingLimit2 = 45.0f;
    float m_twistLimit = 20.0f;
};
