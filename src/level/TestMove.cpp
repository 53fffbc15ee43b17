/*
 * Queues one move effect on the node's EffectProc, or logs and does nothing when that or the
 * target is missing.
 */
#include "level/TestMove.h"

#include <memory>

#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "platform/app/DebugLog.h"
#include "platform/scene/TypeBuilder.h"

void TestMove::OnStart() {
    auto* proc = GetNode()->GetComponent<EffectProc>();
    Node* to = m_moveTo.Get();
    if (!proc || !to) {
        DebugLog::Write("TestMove: needs an effect processor and m_moveTo on \"" + GetNode()->Path() + "\"");
        return;
    }
    // The target's position is read once, here.
    proc->AddEffect(std::make_unique<FxMoveTo>(to->Position(), false, 10.0f, true));
}

void TestMove::RegisterType() { TypeRegistry::Instance().Register<TestMove>("TestMove").Field("m_moveTo", &TestMove::m_moveTo); }
