#pragma once
#include <glm/glm.hpp>

// What the designer sets on the hero in the scene (assets/prefabs/hero.json,
// under these names, each with its reason there); the hero only reads it.
struct HeroTuning {
    glm::vec3 m_startForce{0.0f, 6.0f, 16.0f};  // the jump's impulse
    glm::vec3 moveUp{0.0f, 18.0f, 0.0f};       // its y: the climb's target speed
    float m_speedUp = 3.0f;                     // rate of turning the velocity toward the climb
    float m_minVelocityToDive = 8.0f;           // a climb slower than this dives
    float m_maxHieghtToGround = 18.0f;          // a climb higher than this over the ground dives
    float m_startAnimTime = 0.35f;              // the jump's wind-up; not a scene value
    bool m_EnableTrail = false;                 // the hand trails are used
    bool m_setImpulse = false;                  // the parachute's opening throws the hero up and back
    bool m_canDieOnFinish = false;              // a too fast approach to the platform is fatal
    float m_breakSpeed = 2.0f;
    float m_minHeightToFinishPlatform = 20.0f;
    float m_minVelocityYToFinishPlatform = -12.0f;
    float m_calmForwardForce = 4.0f;
    float m_calmDownMultiply = 0.3f;
    float m_DownMultiplyTap = 1.5f;
    // No run goes on for ever: a hero this far outside the box of the stage's
    // ground and platforms (or below its lowest ground) crashes, and so does
    // one still under the parachute this long after it opened.
    float m_stageMargin = 6.0f;
    float m_maxLandingTime = 25.0f;
};
