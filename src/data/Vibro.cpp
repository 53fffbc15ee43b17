#include "data/Vibro.h"

#include <array>

#include "platform/app/Engine.h"
#include "platform/haptics/Haptics.h"

namespace {
// Frame times are summed from float steps; spacings that should be equal
// differ by far less than this, and real spacings by far more.
constexpr double Slack = 1e-6;

// As long as the application runs (it goes with the engine).
struct Pacing {
    double interval = 0.05;  // _interval
    // Game time of the last impact of each strength, in double precision: a
    // float clock at 60 fps puts three frames a hair either side of 0.05 s.
    std::array<double, 9> time{};  // _time
};
}  // namespace

bool Vibro::IntCalc(int i) {
    const double now = Engine::Get().GetClock().TimePrecise();
    Pacing& p = Engine::Service<Pacing>();
    // A clock behind the last impact is a new run's clock.
    if (now - p.time[i] < p.interval - Slack && now >= p.time[i]) return false;
    p.time[i] = now;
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
