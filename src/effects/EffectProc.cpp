/*
 * Walks the queue from the front each frame and stops at the first unfinished effect that holds
 * back the rest. Ended effects move to a small spare list that Make builds new ones from, and the
 * first to end uses up the pending callback. Effects and callbacks may change the queue during the
 * walk, so m_updating makes ClearEffects set effects aside instead of recycling them.
 */
#include "effects/EffectProc.h"

#include <algorithm>

#include "platform/scene/TypeBuilder.h"

EffectProc* EffectProc::GetProc(Node* obj) {
    if (!obj) return nullptr;
    if (auto* proc = obj->GetComponent<EffectProc>()) return proc;
    return obj->AddComponent<EffectProc>();
}

Effect* EffectProc::AddEffect(std::unique_ptr<Effect> fx) {
    if (!fx) return nullptr;
    fx->SetTargetObj(GetNode());
    listEffects.push_back(std::move(fx));
    // The pointer survives growth of the list, but not the effect's end: Make may then build
    // another effect in its place.
    return listEffects.back().get();
}

void EffectProc::AppendCallback(EffectCallBack effectCallBack) {
    if (!effectCallBack) return;
    if (!_effectCallBack) {
        _effectCallBack = std::move(effectCallBack);
        return;
    }
    // The earlier callback moves into the new one, so three appended calls nest as (a, b), c and
    // keep their order.
    _effectCallBack = [first = std::move(_effectCallBack), second = std::move(effectCallBack)] {
        first();
        second();
    };
}

Effect* EffectProc::BackEffect() const { return listEffects.empty() ? nullptr : listEffects.back().get(); }

void EffectProc::Spare(std::unique_ptr<Effect> fx) {
    // With the list full, the effect is freed as fx goes out of scope.
    if (m_spare.size() >= SpareCount) return;
    if (m_spare.capacity() == 0) m_spare.reserve(SpareCount);
    m_spare.push_back(std::move(fx));
}

void EffectProc::ClearEffects() {
    if (!m_updating) {
        for (auto& fx : listEffects) Spare(std::move(fx));
        listEffects.clear();
        return;
    }
    // The walk may be inside one of these effects.
    for (auto& fx : listEffects) m_cleared.push_back(std::move(fx));
    listEffects.clear();
}

// Effects of 3 s and 0.4 s with `next` set, then plain ones of 0.4 s and 0.1 s, give 3 + 0.1 =
// 3.1. A run that no plain effect closes adds nothing.
float EffectProc::TotalTimeToEnd() const {
    float sum = 0.0f;
    float group = 0.0f;
    for (const auto& fx : listEffects) {
        const float left = fx->TimeLeft();
        if (fx->IsNext()) {
            group = std::max(group, left);
        } else {
            sum += std::max(group, left);
            group = 0.0f;
        }
    }
    return sum;
}

void EffectProc::OnUpdate() {
    if (listEffects.empty()) return;
    UpdateEffects();
}

void EffectProc::UpdateEffects() {
    m_updating = true;
    size_t i = 0;
    while (i < listEffects.size()) {
        Effect* e = listEffects[i].get();
        if (!e->isStarted()) e->Start();
        e->Update();
        // An effect's own work may have cleared the queue.
        if (i >= listEffects.size() || listEffects[i].get() != e) break;
        // Checked after Update, so an effect whose time is up gets one last update at full
        // progress before it leaves.
        if (e->IsEnd()) {
            Spare(std::move(listEffects[i]));
            listEffects.erase(listEffects.begin() + static_cast<std::ptrdiff_t>(i));
            // Taken out first: a callback may append the next one.
            EffectCallBack callBack = std::move(_effectCallBack);
            // A moved-from std::function has an unspecified value; emptied here, it cannot run a
            // second time.
            _effectCallBack = nullptr;
            if (callBack) callBack();
            // The effect behind has moved into slot i, so it starts in this same frame.
            continue;
        }
        if (!e->IsNext()) break;
        ++i;
    }
    m_updating = false;
    // Recycled only now: Make destroys a spare effect in place, which must not happen to one whose
    // Update is still running.
    for (auto& fx : m_cleared) Spare(std::move(fx));
    m_cleared.clear();
}

void EffectProc::RegisterType() { TypeRegistry::Instance().Register<EffectProc>("EffectProc"); }
