#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

// Where the outside services' callbacks run: on the main thread, in a later
// frame, after a delay in real time (unscaled; a headless run's simulated
// real time). It lives on a node of its own that survives scene reloads;
// calls still waiting end with the engine.
class ServiceCalls : public Component {
public:
    // Runs `call` in the first frame at least `delaySeconds` later (never during Post).
    static void Post(std::function<void()> call, float delaySeconds = 0.0f);

    void OnUpdate() override;

private:
    struct Pending {
        double due;
        long postedFrame;
        std::function<void()> call;
    };
    std::vector<Pending> m_pending;
    static inline Ref<ServiceCalls> _instance;
};
