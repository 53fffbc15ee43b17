#pragma once

// Registers the services layer's component types (called once at start-up).
void RegisterServicesTypes();
