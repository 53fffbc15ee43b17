/*
 * Enters the level's component classes in the type registry, one explicit call each. A new class
 * needs its include and its call added here by hand, since each RegisterType does its work only
 * when called.
 */
#include "level/LevelTypes.h"

#include "level/BGColor.h"
#include "level/BrokenFinishEffect.h"
#include "level/Crystal.h"
#include "level/FlyingCopies.h"
#include "level/CrystalFlowEffect.h"
#include "level/CrystalMagnet.h"
#include "level/FinishBoxAction.h"
#include "level/FinishPlatform.h"
#include "level/Ground.h"
#include "level/PlatformMoveBetweenPoints.h"
#include "level/SceneObject.h"

void RegisterLevelTypes() {
    SceneObject::RegisterType();
    Crystal::RegisterType();
    FlyingCopies::RegisterType();
    CrystalMagnet::RegisterType();
    CrystalFlowEffect::RegisterType();
    FinishBoxAction::RegisterType();
    Ground::RegisterType();
    FinishPlatform::RegisterType();
    BrokenFinishEffect::RegisterType();
    PlatformMoveBetweenPoints::RegisterType();
    BGColor::RegisterType();
}
