#include "skins/SkinsTypes.h"

#include "game/SkinWearer.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"

void RegisterSkinsTypes() {
    SkinBase::RegisterType();
    Skin::RegisterType();
    SkinWearer::SetProvider([]() -> SkinWearer* { return &SkinBase::Instance(); });
}
