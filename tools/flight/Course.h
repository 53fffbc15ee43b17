#pragma once
#include <vector>

#include <glm/glm.hpp>

class Node;

// What a player can see of the stage ahead: its rings, the finish, the
// landing box, what it must not fly into (arches, slabs) and the ground's
// height anywhere along the level.
class Course {
public:
    // Something the hero must not touch, as a box in the world (a moving one
    // as the box it sweeps).
    struct Obstacle {
        glm::vec3 min, max;
    };
    struct Ring {
        glm::vec3 pos{0.0f};
        float halfSize = 0.0f;  // half the opening the hero's trigger must meet
        Node* node = nullptr;
    };

    // What a player learns of the hero after a few tries.
    struct Hero {
        float glideFall = 12.81f;  // downward acceleration with no touch
        float gravity = 9.81f;     // still pulling while the hero climbs
        float climbSpeed = 18.0f;  // a held touch turns the flight toward straight up at this speed
        float turnRate = 3.0f;     // ... by this share of the way a second
        float ceiling = 24.0f;     // a climb higher than this over the ground noses over
        float stallSpeed = 8.0f;   // a climb slower than this noses over
    };

    // Reads the active stage of the running engine.
    void Read(Node* stage, Node* finish, Node* landingBox, const Hero& hero);
    const Hero& HeroLimits() const { return m_hero; }

    const std::vector<Ring>& Rings() const { return m_rings; }
    const std::vector<Obstacle>& Obstacles() const { return m_obstacles; }
    // The hero at `pos` would touch an obstacle (of these).
    bool Blocked(const glm::vec3& pos) const { return Blocked(m_obstacles, pos); }
    static bool Blocked(const std::vector<Obstacle>& obstacles, const glm::vec3& pos);
    // The ring is still there to fly through.
    bool Live(size_t ring) const;
    // The first live ring whose centre is ahead of z; -1 when none.
    int NextRing(float z) const;
    float FinishZ() const { return m_finishZ; }
    bool HasLandingBox() const { return m_hasBox; }
    const glm::vec3& LandingBox() const { return m_box; }
    float LandingHalfLength() const { return m_boxHalf; }
    // The top of the ground (or of anything solid) under (0, z), from a table
    // made when the course is read; very low where there is none.
    float GroundAt(float z) const;
    // The same, measured now.
    static float MeasureGround(float z);

private:
    std::vector<Ring> m_rings;
    std::vector<Obstacle> m_obstacles;
    Hero m_hero;
    std::vector<float> m_ground;  // one a unit along z from m_groundZ
    float m_groundZ = 0.0f;
    float m_finishZ = 0.0f;
    glm::vec3 m_box{0.0f};
    float m_boxHalf = 0.0f;
    bool m_hasBox = false;
};
