/*
 * Supplies the base collider with a box: MakeShape uses the size alone, while the centre goes
 * through Center() into the pose.
 */
#pragma once
#include "platform/physics/Collider.h"

// A box of `m_size` around `m_center`, in node space.
class BoxCollider : public Collider {
public:
    glm::vec3 Center() const override { return m_center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& size);

    static void RegisterType();

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;
    void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) override;

private:
    glm::vec3 m_center{0.0f};
    // Full edge lengths, not half extents.
    glm::vec3 m_size{1.0f};
};
