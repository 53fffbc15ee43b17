#include "data/Vibro.h"

#include "platform/app/Engine.h"
#include "platform/haptics/Haptics.h"

namespace {
// Frame times are summed from float steps; spacings that should be equal
// differ by far less than this, and real spacings by far more.
constexpr double Slack = 1e-6;
}  // namespace

bool Vibro::Take(int strength) {
    const double now = Engine::Get().GetClock().TimePrecise();
    bool merged = false;
    for (int s = strength; s < static_cast<int>(_asked.size()); ++s) {
        // A clock behind a request is a new run's clock: that request is gone.
        if (now < _asked[s]) _asked[s] = -1e9;
        if (now - _asked[s] < MergeWindow - Slack) merged = true;
    }
    _asked[strength] = now;
    return !merged;
}

void Vibro::Light() {
    if (Take(0)) Haptics::Light();
}

void Vibro::Medium() {
    if (Take(1)) Haptics::Medium();
}

void Vibro::Heavy() {
    if (Take(2)) Haptics::Heavy();
}

void Vibro::Mute(bool mute) { Haptics::SetEnabled(!mute); }
