#pragma once
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

// Searches of a Bullet bounding-volume tree with a stack kept between calls,
// so that steady searches allocate nothing. Results are the leaves' data.
class DbvtSearch {
public:
    DbvtSearch();
    // Leaves whose boxes overlap [min, max].
    void Box(const btDbvt& tree, const btVector3& min, const btVector3& max, std::vector<void*>& out);
    // Leaves whose boxes the segment from..to crosses.
    void Ray(const btDbvt& tree, const btVector3& from, const btVector3& to, std::vector<void*>& out);

private:
    btAlignedObjectArray<const btDbvtNode*> m_stack;
};
