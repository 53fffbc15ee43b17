#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"

class Hero;
class Node;
class RigidBody;

// The end of a level's last stage, for the hero: the parachute opened at the
// finish and steered by the touch toward the finish's box platform, the
// landing platform found below (softly, or too fast where that is fatal),
// the touch-down and the braking to rest. It keeps what the landing knows;
// the hero keeps its phase, which the steps here move on.
//
// Every landing ends. Once touched down the hero stays on the platform's floor
// (stopped at its edge, where it used to slide off and hang in the air); at
// rest inside a finish box that box takes it, beside every box (at the
// floor's ends or sides) the nearest box does. A hero that never touches the
// floor falls past it to the ground, or stays under the parachute past its
// time: a crash either way.
class HeroLanding {
public:
    // At the hero's creation: the layer the searches look in.
    void Create();
    // A new run: the search for the platform is on, nothing is known of it.
    void Reset(const Hero& hero);
    void SteerTo(Node* boxPlatform);

    void EnableParachute(Hero& hero);
    void ParachuteAnim(Hero& hero);
    // The finishing steps, one a physics step.
    void ParachuteInputMove(Hero& hero);
    void ParachuteMove(Hero& hero);
    void DieWithParachuteMove(Hero& hero);
    // The downward search for the platform (each physics step while it is on).
    void DetectFinishPlatform(Hero& hero);
    void ActionDetectPlatform(Hero& hero);
    void OnFinishPlatform(Hero& hero, Node* platform);
    // At rest (each physics step while Landed): a finish box holds the hero by
    // now, or the nearest one takes it; with no box at all the level is won as it is.
    void Settle(Hero& hero);

    bool Searching() const { return m_platformdetect; }
    bool OnPlatform() const { return m_onFinishedPlatform; }
    float LandingForce() const { return m_landingForce; }
    Node* BoxMoveTo() const { return m_BoxMoveTo.Get(); }
    Node* Platform() const { return m_platform.Get(); }

private:
    // Keeps a hero that has touched down within the platform's floor, seen from above.
    void KeepOnFloor(Node& hero, RigidBody& rb) const;
    void MeasureFloor();
    static void PushBy(Hero& hero, const glm::vec3& force);
    static void Impulse(Hero& hero, const glm::vec3& impulse);

    int m_layer = 0;  // of "PlatformCollider"
    float m_landingForce = 0.0f;
    bool m_platformdetect = false;
    bool m_onFinishedPlatform = false;
    Ref<Node> m_platform;
    bool m_haveFloor = false;  // the platform's solid colliders, seen from above
    glm::vec3 m_floorMin{0.0f};
    glm::vec3 m_floorMax{0.0f};
    Ref<Node> m_BoxMoveTo;
};
