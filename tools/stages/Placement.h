#pragma once
#include <vector>

#include <glm/glm.hpp>

struct Design;
class FlightPath;
class StagePlan;

// What a stage's sections put along a flown path: rings where the path
// passes each of the design's marks, crystals on the path between them (or
// in an arc over it), and in a section's middle gap the obstacles its extra
// names (the table's "obstacles": crate walls and towers in the way, rock
// arches over it, moving slabs under it with room to sink).
struct Placement {
    struct Item {
        glm::vec3 pos;      // on: at the flight; stack: its foot on the ground; over, under: the edge toward the flight
        float turn = 0.0f;  // about y, degrees
        int count = 1;      // stack: its pieces
        float stretch = 1.0f;  // over: how much taller than its prefab
    };
    struct Gem {
        glm::vec3 pos;
        bool magnet = false;  // drawn to a hero that passes close
    };
    std::vector<glm::vec3> rings;
    std::vector<Gem> crystals;
    std::vector<std::vector<Item>> obstacles;  // by the design's obstacles, in their order
};

Placement Place(const Design& design, const StagePlan& plan, const FlightPath& path, unsigned seed);
