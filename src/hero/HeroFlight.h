#pragma once
#include <glm/glm.hpp>

class Hero;

// The hero's flight model, one step a physics step: held (once climbing is
// allowed) it turns its velocity toward the climb until it is too high over
// the ground or too slow, then dives until released; released it falls and
// glides. The velocity stays inside the flight envelope; the nose follows
// the motion; the animation's blend weights follow the touch. An ordinary
// stage's finish glides it out with SubLevelFinishMove.
class HeroFlight {
public:
    // A new run: the blend weights back to 0 (the dive latch, the attitude and
    // the last position stay, as the next run measures its motion from there).
    void Reset();
    void Step(Hero& hero);
    void MoveDown(Hero& hero);
    void MoveUp(Hero& hero);
    void Rotation(Hero& hero);
    void SubLevelFinishMove(Hero& hero);

    bool Diving() const { return m_dive; }
    glm::vec3 Motion() const { return dir; }
    glm::vec3 LastPos() const { return prevPos; }

private:
    void SendAnimFactors(Hero& hero);

    bool m_dive = false;
    float m_animFlyFactor = 0.0f;
    float m_animWingFactor = 0.0f;
    float m_animDiveFactor = 0.0f;
    glm::vec3 dir{0.0f};
    glm::vec3 prevPos{0.0f};
};
