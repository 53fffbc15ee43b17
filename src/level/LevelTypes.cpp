#include "level/LevelTypes.h"

#include "level/BGColor.h"
#include "level/SceneObject.h"
#include "level/TestMove.h"

void RegisterLevelTypes() {
    SceneObject::RegisterType();
    BGColor::RegisterType();
    TestMove::RegisterType();
}
