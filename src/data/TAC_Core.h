#pragma once
#include <cstdint>
#include <string>

#include "platform/time/LocalDateTime.h"

// A clock the game can trust. This base one trusts the device: it has no
// sessions, no offset and no uptime.
class TAC_Core {
public:
    virtual ~TAC_Core() = default;
    virtual LocalDateTime Now();
    virtual void SessionStart() {}
    virtual void SessionEnd() {}
    virtual int64_t TimeDiff() { return 0; }
    virtual std::string GetDebugStr() { return "no str"; }
    virtual int64_t SystemUptime() { return 0; }
};
