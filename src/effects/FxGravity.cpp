/*
 * Moves its target by a velocity that gravity keeps lowering, beside whatever is queued behind it.
 */
#include "effects/FxGravity.h"

#include "platform/app/Engine.h"

FxGravity::FxGravity() : FxGravity(glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(0.0f)) {}

FxGravity::FxGravity(const glm::vec3& velocity, const glm::vec3&) : Effect(2.0f, true), mVelocity(velocity) {}

void FxGravity::Update() {
    if (IsEnd()) return;
    Node* t = GetTargetObj();
    if (!t) return;
    // At 60 fps the default 0.2 loses 0.0083 a frame, so the rise ends after 24 frames, or 0.4 s.
    mVelocity += glm::vec3(0.0f, -0.5f, 0.0f) * Engine::Get().GetClock().DeltaTime();
    // Velocity is a step per frame, not per second.
    t->SetPosition(t->Position() + mVelocity);
}
