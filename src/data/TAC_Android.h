#pragma once
#include <cstdint>
#include <string>

#include "data/TAC_Core.h"

// The clock the game runs on. At each end of play it records the device
// uptime and its own time; the next run rebuilds the time from the uptime
// that passed since, which the user cannot set. After a reboot (uptime went
// back) it can only follow the device clock.
class TAC_Android : public TAC_Core {
public:
    TAC_Android();

    LocalDateTime Now() override;
    void SessionStart() override {}
    void SessionEnd() override;
    int64_t TimeDiff() override { return m_diffTime; }
    std::string GetDebugStr() override { return _str; }
    int64_t SystemUptime() override;

private:
    LocalDateTime m_timeStartApp;
    int64_t m_diffTime = 0;
    std::string _str;
};
