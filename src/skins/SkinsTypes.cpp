/*
 * Registers the skin types and installs a provider that fetches SkinBase when called, not during
 * registration.
 */
#include "skins/SkinsTypes.h"

#include "game/SkinWearer.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"
#include "skins/SkinUnlockPanel.h"

void RegisterSkinsTypes() {
    SkinBase::RegisterType();
    Skin::RegisterType();
    SkinUnlockPanel::RegisterType();
    SkinWearer::SetProvider([]() -> SkinWearer* { return &SkinBase::Instance(); });
}
