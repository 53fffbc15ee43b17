#include "level/LevelTypes.h"

#include "level/SceneObject.h"

void RegisterLevelTypes() {
    SceneObject::RegisterType();
}
