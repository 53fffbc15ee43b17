/*
 * Answers support queries for a convex shape swept along a motion, the form in which Bullet's GJK
 * sees a shape. The source shape is held by reference and must outlive this object.
 */
#include "platform/physics/SweptConvexShape.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

SweptConvexShape::SweptConvexShape(const btConvexShape& shape, const btVector3& motion)
    : m_shape(shape), m_motion(motion) {
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
}

btVector3 SweptConvexShape::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    const btVector3 support = m_shape.localGetSupportingVertexWithoutMargin(direction);
    // With motion (2, 0, 0), a direction of +x gives the end position's vertex and -x the start's.
    return direction.dot(m_motion) > 0 ? support + m_motion : support;
}

void SweptConvexShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                                         int count) const {
    for (int i = 0; i < count; ++i) out[i] = localGetSupportingVertexWithoutMargin(directions[i]);
}
