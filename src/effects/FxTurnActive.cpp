/*
 * Leaves the target alone until the effect has ended, then sets its active state.
 */
#include "effects/FxTurnActive.h"

FxTurnActive::FxTurnActive(bool activate, float fxTime, bool _next) : Effect(fxTime, _next), _activate(activate) {}

void FxTurnActive::Update() {
    if (!IsEnd()) return;
    if (Node* t = GetTargetObj()) t->SetActive(_activate);
}
