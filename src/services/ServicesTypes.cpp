/*
 * Calls each service's own RegisterType; a new component type needs its line here.
 */
#include "services/ServicesTypes.h"

#include "services/Analytics.h"
#include "services/EventTracker.h"

void RegisterServicesTypes() {
    Analytics::RegisterType();
    EventTracker::RegisterType();
}
