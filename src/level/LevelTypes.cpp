#include "level/LevelTypes.h"

#include "level/BGColor.h"
#include "level/BrokenFinishEffect.h"
#include "level/DisableMesh.h"
#include "level/PlatformMoveBetweenPoints.h"
#include "level/SceneObject.h"
#include "level/TestMove.h"

void RegisterLevelTypes() {
    SceneObject::RegisterType();
    DisableMesh::RegisterType();
    BrokenFinishEffect::RegisterType();
    PlatformMoveBetweenPoints::RegisterType();
    BGColor::RegisterType();
    TestMove::RegisterType();
}
