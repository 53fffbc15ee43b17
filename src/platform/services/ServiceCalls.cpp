/*
 * Queues callbacks with a due time and the frame they were posted in, and OnUpdate runs those that
 * are ready.
 */
#include "platform/services/ServiceCalls.h"

#include "platform/app/Engine.h"

void ServiceCalls::Post(std::function<void()> call, float delaySeconds) {
    if (!call || !Engine::Exists()) return;
    Engine& engine = Engine::Get();
    if (!_instance) {
        Node* node = engine.GetScene().CreateNode("[ServiceCalls]");
        engine.GetScene().KeepOnReload(node);
        _instance = node->AddComponent<ServiceCalls>();
    }
    const Clock& clock = engine.GetClock();
    _instance->m_pending.push_back(
        {clock.RealTimePrecise() + (delaySeconds > 0.0f ? delaySeconds : 0.0f), clock.FrameCount(), std::move(call)});
}

void ServiceCalls::OnUpdate() {
    const Clock& clock = Engine::Get().GetClock();
    const double now = clock.RealTimePrecise();
    // In the order posted; a call may post more, which wait for a later pass.
    std::vector<std::function<void()>> due;
    std::erase_if(m_pending, [&](Pending& p) {
        // The frame test holds back even a zero delay: posted in frame 10, it runs in frame 11 at
        // the earliest.
        if (p.due > now || p.postedFrame >= clock.FrameCount()) return false;
        due.push_back(std::move(p.call));
        return true;
    });
    // Runs after the erase, since a call that posts would change m_pending during it.
    for (auto& call : due) call();
}
