/*
 * Turns an amount into coins, each a copy of the template whose EffectProc carries its whole
 * flight as a queue of effects. Every fourth coin also schedules a TimerCall that reports a
 * portion through m_flyComplete, and the portions add up to the count.
 */
#include "effects/CoinsUI.h"

#include <cmath>

#include "data/TimerCall.h"
#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "effects/FxRotateY.h"
#include "effects/FxScale.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Random.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"

// The callback is kept on the component, so portions still in flight from an earlier burst report
// to the new one too.
void CoinsUI::Spawn(int count, const glm::vec3& carPos, std::function<void(int)> flyCompl) {
    m_flyComplete = std::move(flyCompl);
    Spawn(count, carPos);
}

void CoinsUI::Spawn(int count, const glm::vec3& carPos) {
    if (count <= 0) return;
    Node* self = GetNode();
    Node* tmpl = m_coinTemplate.Get();
    Node* startPoint = m_startPoint.Get();
    Scene* scene = self ? self->GetScene() : nullptr;
    if (!tmpl || !startPoint || !scene) {
        DebugLog::Write("CoinsUI: no coin template or start point");
        return;
    }
    const float share = 1.0f / static_cast<float>(count);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    int left = count;
    for (int i = 0; i < count; ++i) {
        const float r = Random::Range(270.0f, 330.0f);
        // Radians, not a share of the circle: with 10 coins the spacing is 0.63 and the jitter at
        // most 0.1 either way, so neighbours never swap places.
        const float j = Random::Range(-share, share);
        const float angle = static_cast<float>(i) / static_cast<float>(count) * 2.0f * Math::Pi + j;
        // An ellipse wider than high.
        const glm::vec3 burst =
            startPoint->LocalPosition() + glm::vec3(r * std::cos(angle) * 1.4f, r * std::sin(angle), 0.0f);

        // The coin becomes a child of this object, as the start point is, so the burst point
        // worked out from the start point's local position fits it.
        Node* coin = scene->Instantiate(*tmpl, startPoint->Position(), none, self);
        coin->SetLocalRotation(none);
        EffectProc* proc = EffectProc::GetProc(coin);

        const float t1 = Random::Range(0.35f, 0.5f);
        const float t2 = Random::Range(0.01f, 0.2f);
        const float t3 = Random::Range(0.35f, 0.55f);
        const int spin = Random::Range(800, 2000);

        // The spin runs beside all that follows. Each move is paired with a scale of equal length
        // that holds back the next step until both are done.
        proc->AddEffect(std::make_unique<FxRotateY>(0.0f, static_cast<float>(spin), true, 3.0f, true));
        proc->AddEffect(std::make_unique<FxMoveTo>(burst, true, t1, true));
        proc->AddEffect(std::make_unique<FxScale>(50.0f, 120.0f, t1, false));
        proc->AddEffect(std::make_unique<Effect>(t2, false));
        proc->AddEffect(std::make_unique<FxMoveTo>(carPos, false, t3, true));
        proc->AddEffect(std::make_unique<FxScale>(120.0f, 100.0f, t3, false));
        proc->AddEffect(std::make_unique<FxScale>(1.0f, 1.0f, 0.1f, false));

        // Coins 0, 4, 8 and so on report: a count of 10 gives 4, 4 and 2. With t1 0.4, t2 0.1 and
        // t3 0.45 the estimate is 3 + 0.1 + 0.45 + 0.1 = 3.65, so the report is due after 0.65 s
        // and the landing after 0.95 s.
        if (i % 4 == 0) {
            const int a = left >= 4 ? 4 : left;
            if (a >= 1) {
                // The spin's 3 s heads the estimate; the report comes just before the coin lands.
                TimerCall::RunLater(
                    [a, target = Ref<CoinsUI>(this)] {
                        // This object may be gone when the wait ends; the portion is then dropped.
                        if (CoinsUI* c = target.Get()) c->FlyComplAct(a);
                    },
                    proc->TotalTimeToEnd() - 3.0f);
            }
            left -= 4;
        }
    }
}

void CoinsUI::FlyComplAct(int c) {
    if (m_flyComplete) m_flyComplete(c);
}

void CoinsUI::RegisterType() {
    TypeRegistry::Instance()
        .Register<CoinsUI>("CoinsUI")
        .Field("m_coinTemplate", &CoinsUI::m_coinTemplate)
        .Field("m_startPoint", &CoinsUI::m_startPoint);
}
