/*
 * Times an effect by the game clock and turns the elapsed share into eased progress. Until Start
 * stamps the time, elapsed time counts as zero, so a queued effect still has its whole duration
 * left.
 */
#include "effects/Effect.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"

static float Now() { return Engine::Get().GetClock().Time(); }

Effect::Effect(float fxTime, bool _next) : next(_next), effectTime(fxTime) {}

void Effect::Start() {
    start = true;
    timeStart = Now();
    onStart();
}

float Effect::Elapsed() const { return start ? Now() - timeStart : 0.0f; }

float Effect::GetLifeTime() const { return Elapsed(); }

float Effect::GetCoeff() const {
    if (effectTime == -1.0f) return 0.0f;
    // A zero duration is over at once.
    if (effectTime <= 0.0f) return 1.0f;
    // Halfway through the time the result is already sin(45°), about 0.71.
    const float share = Math::Clamp01(Elapsed() / effectTime);
    // Exactly 1 at the end, so final values land exactly.
    return share >= 1.0f ? 1.0f : std::sin(share * 0.5f * Math::Pi);
}

bool Effect::IsEnd() const { return Elapsed() >= effectTime; }

float Effect::TimeLeft() const {
    float left = effectTime - Elapsed();
    // A clock that went back since the start makes Elapsed negative; the wait is then capped at
    // the full duration.
    if (left > effectTime) left = effectTime;
    return left > 0.0f ? left : 0.0f;
}

Node* Effect::GetTargetObj() {
    Node* t = target.Get();
    if (targetObjName.empty() || !t) return t;
    // The child found first is kept while it lives, even if the name or target is changed later.
    if (Node* s = subTarget.Get()) return s;
    subTarget = t->FindChild(targetObjName);
    return subTarget.Get();
}
