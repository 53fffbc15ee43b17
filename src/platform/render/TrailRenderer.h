#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/render/FxVertex.h"
#include "platform/render/FxView.h"
#include "platform/scene/Component.h"

// A ribbon along the path its node took over the last `m_time` seconds, in
// world space, so re-parenting the node neither moves nor cuts it.
class TrailRenderer : public Component {
public:
    struct Point {
        glm::vec3 position;
        double time;
    };

    float m_time = 0.5f;
    float m_startWidth = 0.2f;  // at the node
    float m_endWidth = 0.0f;    // at the oldest point
    Color m_startColor{1.0f};
    Color m_endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;
    int m_maxPoints = 128;

    float time() const { return m_time; }
    void time(float seconds) { m_time = seconds; }
    void SetTime(float seconds) { m_time = seconds; }
    void SetEmitting(bool on) { m_emitting = on; }
    void Clear();

    // Takes the node's position at `now`, and forgets points older than the trail's time.
    void Record(double now);
    const std::vector<Point>& Points() const { return m_points; }
    // The ribbon as triangles in world space, facing the view.
    void AppendGeometry(std::vector<FxVertex>& out, const FxView& view, double now) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    std::vector<Point> m_points;  // oldest first
};
