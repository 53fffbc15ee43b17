#pragma once
#include <glm/glm.hpp>

class Node;

// Where the hero's run stands. Only Hero::Enter changes it:
//   Waiting       at the start until the first press              -> Flying
//   Flying        from the first press: the jump's wind-up (0.35 s), then the flight model
//                                                                  -> GlidingOut, Parachute, Landing, FatalLanding, Crashed
//   GlidingOut    an ordinary stage's finish passed: it glides on out of the stage
//   Parachute     a level's last stage's finish passed: under the parachute, steered by the touch
//                                                                  -> Landing, FatalLanding, Crashed
//   Landing       the landing platform found below at a soft sink: down onto it, braking -> Landed, Crashed
//   FatalLanding  found below sinking too fast, where the scene makes that fatal -> Crashed
//   Landed        at rest on the platform, until it is inside a finish box -> LandedOnBox
//   LandedOnBox   the win window asked for
//   Crashed       the ragdoll has taken over
// Hero::Reset goes back to Waiting from any phase.
enum class FlightPhase { Waiting, Flying, GlidingOut, Parachute, Landing, FatalLanding, Landed, LandedOnBox, Crashed };

// The hero's run as tests, tools and the report may read it (Hero::State);
// only the hero changes it.
struct FlightState {
    FlightPhase phase = FlightPhase::Waiting;
    bool started = false;     // the first press of the run has happened
    bool windingUp = false;   // the jump's wind-up, before the flight model takes over
    bool finishing = false;   // a finishing step runs in place of the flight model
    bool ended = false;       // crashed, or at rest on the platform: the physics step does nothing
    bool pressed = false;     // the touch, as the hero takes it
    bool diving = false;      // the flight model's dive latch
    bool canDive = false;     // the dive by low speed is allowed (2 s after the jump)
    bool canUpMove = false;   // climbing is allowed (0.7 s after the jump)
    bool onFinishedPlatform = false;
    bool searchingPlatform = false;  // the downward search for the landing platform is on
    float attitude = 1.0f;    // cosine between the hero's up axis and world up
    float speed = 0.0f;       // body speed at the start of the last physics step
    float windupTime = 0.0f;  // spent in the wind-up
    float landingForce = 0.0f;
    float landingTime = 0.0f;  // under the parachute or landing
    glm::vec3 motion{0.0f};    // over the last flight step
    glm::vec3 lastPos{0.0f};   // where that motion was measured from
    Node* boxMoveTo = nullptr;  // where the parachute steers to
    Node* platform = nullptr;   // the landing platform it stands on
};
