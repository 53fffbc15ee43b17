#pragma once
#include "game/CrashCause.h"
#include "hero/HeroContact.h"
#include "platform/scene/Component.h"

// The ground of a stage, and whatever stands on it as hard as it (rock
// arches, the moving slabs, the rock under the finish platform): a hero
// whose trigger touches it crashes, into what the scene says it is.
class Ground : public Component, public HeroContact {
public:
    CrashCause m_what = CrashCause::Ground;  // ground, arch, slab or platform

    void OnHeroHit(Hero& hero) override;
    static void RegisterType();
};
