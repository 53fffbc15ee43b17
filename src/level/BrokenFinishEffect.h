#pragma once
#include <vector>

#include "hero/HeroContact.h"
#include "platform/scene/Component.h"

class Collider;
class Node;

// The breakable strip across the finish: when the hero flies through it the
// strip bursts into pieces blown away from the hero.
class BrokenFinishEffect : public Component, public HeroContact {
public:
    Ref<Node> m_BrokenFinishPlane;  // template: pieces tagged "FinishBrokenPart", each with a rigid body
    Ref<Node> m_PlaneMesh;
    float radius = 6.0f;
    float power = 1.0f;
    float upwards = 0.0f;

    void Check();
    void OnHeroHit(Hero&) override { Check(); }
    static void RegisterType();

private:
    std::vector<Collider*> m_hits;
};
