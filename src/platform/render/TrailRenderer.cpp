/*
 * Records where the node is drawn and builds a ribbon from those points that turns towards the
 * view. Record runs on each update, dropping old points and perhaps adding one; AppendGeometry
 * only reads them while drawing. Points are kept oldest first, which both rely on, and both must
 * be given times from the same clock.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void TrailRenderer::OnCreate() { m_points.reserve(static_cast<size_t>(std::max(m_maxPoints, 2))); }

void TrailRenderer::OnEnable() { EnabledList<TrailRenderer>::Add(this); }

void TrailRenderer::OnDisable() { EnabledList<TrailRenderer>::Remove(this); }

void TrailRenderer::OnUpdate() { Record(Engine::Get().GetClock().TimePrecise()); }

void TrailRenderer::Clear() { m_points.clear(); }

void TrailRenderer::Record(double now) {
    // At time 10 with m_time 0.5, points from before 9.5 go.
    const double oldest = now - static_cast<double>(std::max(m_time, 0.0f));
    size_t drop = 0;
    while (drop < m_points.size() && m_points[drop].time < oldest) ++drop;
    if (drop > 0) m_points.erase(m_points.begin(), m_points.begin() + static_cast<long>(drop));
    // Old points are dropped before this return, so a trail that stops emitting still runs out.
    if (!m_emitting || m_time <= 0.0f) return;
    // Where the node is drawn: a trail follows the hand the player sees.
    const glm::vec3 here = PoseHistory::DrawPositionOf(*GetNode());
    // Measured from the last stored point, not the last frame, so slow movement adds up until it
    // earns a point.
    if (!m_points.empty() && glm::distance(m_points.back().position, here) < m_minVertexDistance) return;
    // A full trail gives up its oldest point, and so may end before m_time is reached.
    if (m_points.size() >= static_cast<size_t>(std::max(m_maxPoints, 2))) m_points.erase(m_points.begin());
    m_points.push_back({here, now});
}

void TrailRenderer::AppendGeometry(std::vector<FxVertex>& out, const FxView& view, double now) const {
    if (m_points.empty() || m_time <= 0.0f) return;
    // The newest end follows the node while it still emits.
    const glm::vec3 head = m_emitting ? PoseHistory::DrawPositionOf(*GetNode()) : m_points.back().position;
    // The head is an extra point that is not stored: 5 points and the head make 6, joined by 5
    // quads or 30 vertices.
    const size_t n = m_points.size() + (m_emitting ? 1 : 0);
    if (n < 2) return;
    auto pointAt = [&](size_t i) { return i < m_points.size() ? m_points[i].position : head; };
    auto ageAt = [&](size_t i) {
        const double t = i < m_points.size() ? m_points[i].time : now;
        // The check at the top keeps m_time above zero for this division.
        return Math::Clamp01(static_cast<float>((now - t) / m_time));
    };
    glm::vec3 prevL(0.0f), prevR(0.0f);
    Color prevC(0.0f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = pointAt(i);
        // The direction runs from the previous point to the next, which smooths the bends; each
        // end uses its only neighbour.
        const glm::vec3 along = pointAt(std::min(i + 1, n - 1)) - pointAt(i > 0 ? i - 1 : 0);
        glm::vec3 side = glm::cross(along, view.position - p);
        const float len = glm::length(side);
        // The cross product vanishes when the points coincide or the trail runs straight at the
        // view; the view's right axis stands in.
        side = len > 1e-6f ? side / len : view.right;
        const float age = ageAt(i);  // 0 at the node, 1 at the end of the trail
        const float half = 0.5f * Math::Lerp(m_startWidth, m_endWidth, age);
        const Color c = Math::Lerp(m_startColor, m_endColor, age);
        const glm::vec3 l = p - side * half, r = p + side * half;
        // The first point only sets the edge that the next quad starts from.
        if (i > 0) {
            out.push_back({prevL, {0.5f, 0.0f}, prevC});
            out.push_back({l, {0.5f, 0.0f}, c});
            out.push_back({r, {0.5f, 1.0f}, c});
            out.push_back({prevL, {0.5f, 0.0f}, prevC});
            out.push_back({r, {0.5f, 1.0f}, c});
            out.push_back({prevR, {0.5f, 1.0f}, prevC});
        }
        prevL = l;
        prevR = r;
        prevC = c;
    }
}

void TrailRenderer::RegisterType() {
    TypeRegistry::Instance()
        .Register<TrailRenderer>("TrailRenderer")
        .Field("m_time", &TrailRenderer::m_time)
        .Field("m_startWidth", &TrailRenderer::m_startWidth)
        .Field("m_endWidth", &TrailRenderer::m_endWidth)
        .Field("m_startColor", &TrailRenderer::m_startColor)
        .Field("m_endColor", &TrailRenderer::m_endColor)
        .Field("m_minVertexDistance", &TrailRenderer::m_minVertexDistance)
        .Field("m_emitting", &TrailRenderer::m_emitting)
        .Field("m_maxPoints", &TrailRenderer::m_maxPoints)
        .Method("Clear", &TrailRenderer::Clear)
        .Method("SetTime", &TrailRenderer::SetTime)
        .Method("SetEmitting", &TrailRenderer::SetEmitting);
}
