/*
 * Hands out the engine's single instance and gives RemoteValues the RunMemory base, which is
 * constructed before it.
 */
#include "data/Stats.h"

#include "platform/app/Engine.h"

Stats& Stats::Instance() { return Engine::Service<Stats>(); }

Stats::Stats() : RemoteValues(static_cast<RunMemory&>(*this)) {}
