/*
 * Any touch reported here ends the run through the hero's GameOver.
 */
#include "level/Ground.h"

#include "hero/Hero.h"
#include "platform/scene/TypeBuilder.h"

void Ground::OnHeroHit(Hero& hero) { hero.GameOver(); }

void Ground::RegisterType() { TypeRegistry::Instance().Register<Ground>("Ground"); }
