#pragma once
#include "hero/HeroContact.h"
#include "platform/scene/Component.h"

// The landing platform of a level's last stage: the hero whose trigger
// reaches it stands on it (Hero::OnFinishPlatform).
class FinishPlatform : public Component, public HeroContact {
public:
    void OnHeroHit(Hero& hero) override;
    static void RegisterType();
};
