#include "level/LevelTypes.h"

#include "level/BGColor.h"
#include "level/TestMove.h"

void RegisterLevelTypes() {
    BGColor::RegisterType();
    TestMove::RegisterType();
}
