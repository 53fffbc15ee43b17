/*
 * Thins a flight's steps to points of strictly growing z, so that height and forward speed can be
 * found by binary search.
 */
#include "FlightPath.h"

#include <algorithm>

#include "StageSession.h"

FlightPath::FlightPath(const FlightTrace& trace) {
    for (const auto& s : trace.steps)
        if (m_points.empty() || s.pos.z > m_points.back().z + 1e-4f) m_points.push_back({s.pos.z, s.pos.y, s.vel.z});
}

float FlightPath::HeightAt(float z) const {
    if (m_points.empty()) return 0.0f;
    if (z <= m_points.front().z) return m_points.front().y;
    if (z >= m_points.back().z) return m_points.back().y;
    // The checks above keep z strictly inside the path, so there is a point before `it`.
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), z, [](const Point& p, float v) { return p.z < v; });
    const Point& b = *it;
    const Point& a = *(it - 1);
    return a.y + (b.y - a.y) * (z - a.z) / (b.z - a.z);
}

float FlightPath::SpeedAt(float z) const {
    if (m_points.empty()) return 0.0f;
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), z, [](const Point& p, float v) { return p.z < v; });
    // The speed is not interpolated: it is that of the first point at or past z.
    return it == m_points.end() ? m_points.back().vz : it->vz;
}
