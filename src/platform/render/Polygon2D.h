#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

// A simple polygon in a plane, as the mesh builder's extrusions take one.
class Polygon2D {
public:
    // Positive for a counter-clockwise outline.
    static float SignedArea(const std::vector<glm::vec2>& p);
    // Ear clipping of a counter-clockwise outline; what is left of an
    // outline that is not simple stays out.
    static std::vector<std::array<size_t, 3>> Triangulate(const std::vector<glm::vec2>& p);
    // A counter-clockwise outline moved in by `by` along each corner's
    // bisector, its mitre held to twice `by`: a bevel's inner edge.
    static std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& p, float by);
};
