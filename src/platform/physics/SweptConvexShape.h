#pragma once
#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>

// A convex shape moved along a straight line: all the space it passes
// through. A GJK overlap test of it against another shape tells whether the
// move meets that shape at any time, whatever the shape's thickness.
class SweptConvexShape final : public btConvexInternalShape {
public:
    // `motion` is in the shape's own frame.
    SweptConvexShape(const btConvexShape& shape, const btVector3& motion);

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                           int count) const override;
    void getAabb(const btTransform& t, btVector3& min, btVector3& max) const override { getAabbSlow(t, min, max); }
    btScalar getMargin() const override { return m_shape.getMargin(); }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "Swept"; }

private:
    const btConvexShape& m_shape;
    btVector3 m_motion;
};
