/*
 * Passes a hero's touch on together with this node, so the hero knows which platform it reached.
 */
#include "level/FinishPlatform.h"

#include "hero/Hero.h"
#include "platform/scene/TypeBuilder.h"

void FinishPlatform::OnHeroHit(Hero& hero) { hero.OnFinishPlatform(GetNode()); }

void FinishPlatform::RegisterType() { TypeRegistry::Instance().Register<FinishPlatform>("FinishPlatform"); }
