#include "services/ADs.h"

void ADs::onRewardedShown() {
    const auto listeners = _AdShown;  // a listener may add another
    for (const auto& l : listeners) l(true);
}

void ADs::onRewardedHidden() {
    const auto listeners = _AdHidden;
    for (const auto& l : listeners) l(true);
}

void ADs::ClearListeners() {
    _AdShown.clear();
    _AdHidden.clear();
}
