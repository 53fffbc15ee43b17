#pragma once
#include <glm/glm.hpp>

// What is on a player's screen in this step: in front of the game's main
// camera, inside its view, and not behind the ground. The screen is a phone's,
// held upright, unless the session says otherwise.
class Sight {
public:
    // 1080 x 2340: a common phone; the camera narrows its view on a screen this tall.
    static constexpr glm::ivec2 Phone{1080, 2340};

    explicit Sight(glm::ivec2 screen = Phone);
    // False when the game has no camera.
    bool Sees(const glm::vec3& point) const;
    // Where the camera stands, for how far away a thing looks.
    glm::vec3 Eye() const { return m_eye; }

private:
    glm::vec2 m_screen;
    glm::vec3 m_eye{0.0f};
    bool m_ok = false;
};
