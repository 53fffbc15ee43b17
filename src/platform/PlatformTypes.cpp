#include "platform/PlatformTypes.h"

#include "platform/input/TouchSurface.h"

void RegisterPlatformTypes() {
    TouchSurface::RegisterType();
}
