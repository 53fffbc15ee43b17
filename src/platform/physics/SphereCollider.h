#pragma once
#include "platform/physics/Collider.h"

// A ball of `m_radius` around `m_center`; the node's largest scale axis scales it.
class SphereCollider : public Collider {
public:
    glm::vec3 Center() const override { return m_center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    static void RegisterType();

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;
    void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) override;

private:
    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
};
