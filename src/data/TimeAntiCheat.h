#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/TAC_Core.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

// Owns the trusted clock on a node of its own that survives scene reloads,
// and tells it when play ends (background, quit) and starts again.
class TimeAntiCheat : public Component {
public:
    static TimeAntiCheat& Instance();

    LocalDateTime Now() { return Core().Now(); }
    int64_t TimeDiff() { return Core().TimeDiff(); }
    std::string GetDebugStr() { return Core().GetDebugStr(); }
    int64_t SystemUptime() { return Core().SystemUptime(); }

    void OnCreate() override;
    void OnAppPause() override;
    void OnAppResume() override;
    void OnAppQuit() override;

    static void RegisterType();

private:
    // Made at creation; also on a first call that comes before it.
    TAC_Core& Core();

    std::unique_ptr<TAC_Core> _tacCore;
    static Ref<TimeAntiCheat> instance;
};
