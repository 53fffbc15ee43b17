#pragma once
#include <vector>

#include <glm/glm.hpp>

struct FlightTrace;

// A flown path as heights along z (the hero keeps to x = 0), from the jump on.
class FlightPath {
public:
    explicit FlightPath(const FlightTrace& trace);
    // The height where the path first reaches z; its last height beyond its end.
    float HeightAt(float z) const;
    float SpeedAt(float z) const;  // forward speed there
    float StartZ() const { return m_points.empty() ? 0.0f : m_points.front().z; }
    float EndZ() const { return m_points.empty() ? 0.0f : m_points.back().z; }

private:
    struct Point {
        float z, y, vz;
    };
    std::vector<Point> m_points;  // forward only: z never falls back
};
