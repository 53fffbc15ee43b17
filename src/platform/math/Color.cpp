/*
 * Scans the keys for the pair around t and blends their colours; the keys must be in rising order
 * of t.
 */
#include "platform/math/Color.h"

#include "platform/math/MathUtil.h"

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color(1.0f);
    if (t <= keys.front().t) return keys.front().color;
    if (t >= keys.back().t) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            // Keys at 0.2 and 0.6 with t = 0.3 give 0.25.
            return span > 0.0f ? Math::Lerp(a.color, b.color, (t - a.t) / span) : b.color;
        }
    }
    return keys.back().color;
}
