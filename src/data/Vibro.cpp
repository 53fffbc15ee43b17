#include "data/Vibro.h"

#include "platform/app/Engine.h"
#include "platform/haptics/Haptics.h"

namespace {
// Frame times are summed from float steps; spacings that should be equal
// differ by far less than this, and real spacings by far more.
constexpr double Slack = 1e-6;
}  // namespace

bool Vibro::IntCalc(int i) {
    const double now = Engine::Get().GetClock().TimePrecise();
    // A clock behind the last impact is a new run's clock.
    if (now - _time[i] < _interval - Slack && now >= _time[i]) return false;
    _time[i] = now;
    return true;
}

void Vibro::Light() {
    if (IntCalc(0)) Haptics::Light();
}

void Vibro::Medium() {
    if (IntCalc(1)) Haptics::Medium();
}

void Vibro::Heavy() {
    if (IntCalc(2)) Haptics::Heavy();
}

void Vibro::Mute(bool mute) { Haptics::SetEnabled(!mute); }
