/*
 * Reads the device's local clock directly, so a change to that clock shows at once.
 */
#include "data/TAC_Core.h"

#include "platform/time/DeviceClock.h"

LocalDateTime TAC_Core::Now() { return DeviceClock::Current().LocalNow(); }
