#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"

class Hero;
class Node;

// The end of a level's last stage, for the hero: the parachute opened at the
// finish and steered by the touch toward the finish's box platform, the
// landing platform found below (softly, or too fast where that is fatal),
// the touch-down and the braking to rest. It keeps what the landing knows;
// the hero keeps its phase, which the steps here move on.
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

    bool Searching() const { return m_platformdetect; }
    bool OnPlatform() const { return m_onFinishedPlatform; }
    float LandingForce() const { return m_landingForce; }
    Node* BoxMoveTo() const { return m_BoxMoveTo.Get(); }
    Node* Platform() const { return m_platform.Get(); }

private:
    static void PushBy(Hero& hero, const glm::vec3& force);
    static void Impulse(Hero& hero, const glm::vec3& impulse);

    int m_layer = 0;  // of "PlatformCollider"
    float m_landingForce = 0.0f;
    bool m_platformdetect = false;
    bool m_onFinishedPlatform = false;
    Ref<Node> m_platform;
    Ref<Node> m_BoxMoveTo;
};
