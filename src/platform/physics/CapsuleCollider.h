#pragma once
#include "platform/physics/Collider.h"

// A capsule `m_height` long overall (caps included) along the node's x, y or z
// axis (`m_direction` 0, 1, 2), `m_radius` thick, around `m_center`. The
// radius scales with the larger of the two other axes' scales, the straight
// part with the axis' own.
class CapsuleCollider : public Collider {
public:
    glm::vec3 Center() const override { return m_center; }
    float Radius() const { return m_radius; }
    float Height() const { return m_height; }
    int Direction() const { return m_direction; }

    static void RegisterType();

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;
    void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) override;

private:
    int Axis() const;

    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};
