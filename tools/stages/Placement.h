#pragma once
#include <vector>

#include <glm/glm.hpp>

class FlightPath;
class StagePlan;

// What a stage's sections put along a flown path: rings where the path
// passes each of the design's marks, crystals on the path between them (or
// in an arc over it), crate walls and towers in its way, and moving slabs
// under it with crystals riding on them (where the ground leaves them room
// to sink), and rock arches over it.
struct Placement {
    struct Item {
        glm::vec3 pos;
        float turn = 0.0f;  // about y, degrees
    };
    struct Tower {
        glm::vec3 base;  // on the ground
        int crates;
    };
    struct Gem {
        glm::vec3 pos;
        bool magnet = false;  // drawn to a hero that passes close
    };
    std::vector<glm::vec3> rings;
    std::vector<Gem> crystals;
    std::vector<Item> walls;
    std::vector<Tower> towers;
    std::vector<glm::vec3> slabs;  // the slab's top at its highest
    std::vector<glm::vec3> arches; // the top of the opening
};

Placement Place(const StagePlan& plan, const FlightPath& path, unsigned seed);
