/*
 * Queues the whole entrance on enable: wait, grow past full size, settle at 1. Old effects are
 * cleared first, so a quick reopening starts afresh.
 */
#include "ui/PopIn.h"

#include <memory>

#include "effects/EffectProc.h"
#include "effects/FxScale.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void PopIn::OnEnable() {
    EffectProc* proc = EffectProc::GetProc(GetNode());
    proc->ClearEffects();
    // Set at once, so the object does not appear at its old scale before the first effect runs.
    GetNode()->SetLocalScale(glm::vec3(m_from));
    // Scaling from m_from to itself changes nothing and serves as the wait.
    if (m_delay > 0.0f) proc->AddEffect(std::make_unique<FxScale>(m_from, m_from, m_delay));
    proc->AddEffect(std::make_unique<FxScale>(m_from, m_overshoot, m_growTime));
    proc->AddEffect(std::make_unique<FxScale>(m_overshoot, 1.0f, m_settleTime));
}

void PopIn::RegisterType() {
    TypeRegistry::Instance()
        .Register<PopIn>("PopIn")
        .Field("m_delay", &PopIn::m_delay)
        .Field("m_from", &PopIn::m_from)
        .Field("m_overshoot", &PopIn::m_overshoot)
        .Field("m_growTime", &PopIn::m_growTime)
        .Field("m_settleTime", &PopIn::m_settleTime);
}
