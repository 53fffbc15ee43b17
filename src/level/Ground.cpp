#include "level/Ground.h"

#include "hero/Hero.h"
#include "platform/scene/TypeBuilder.h"

void Ground::OnHeroHit(Hero& hero) { hero.Crash(m_what); }

void Ground::RegisterType() {
    TypeRegistry::Instance().Register<Ground>("Ground").Enum(
        "m_what", &Ground::m_what,
        {{"ground", static_cast<int>(CrashCause::Ground)},
         {"arch", static_cast<int>(CrashCause::Arch)},
         {"slab", static_cast<int>(CrashCause::Slab)},
         {"platform", static_cast<int>(CrashCause::Platform)}});
}
