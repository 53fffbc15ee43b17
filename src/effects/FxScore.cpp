#include "effects/FxScore.h"

#include <charconv>
#include <cmath>

#include "platform/ui/TextLabel.h"

FxScore::FxScore(int32_t from, int32_t to, float time) : Effect(time, true), _from(from), _to(to) {}

void FxScore::Update() {
    Node* t = GetTargetObj();
    if (!t) return;
    TextLabel* label = t->GetComponent<TextLabel>();
    if (!label) return;
    // In 64 bits: the span of two 32-bit values may not fit in 32.
    const double span = static_cast<double>(_to) - static_cast<double>(_from);
    const int64_t n = static_cast<int64_t>(_from) + static_cast<int64_t>(std::trunc(GetCoeff() * span));
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    // Reuses the text's storage: no allocation per frame.
    label->m_text.assign(buf, res.ptr);
}
