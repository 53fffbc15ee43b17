#pragma once
#include "hero/HeroContact.h"
#include "platform/scene/Component.h"

// The ground of a stage, and whatever stands on it as hard as it (rock
// arches, the moving slabs, the rock under the finish platform): a hero
// whose trigger touches it crashes.
class Ground : public Component, public HeroContact {
public:
    void OnHeroHit(Hero& hero) override;
    static void RegisterType();
};
