#include "data/Vibro.h"

#include <array>

#include "platform/app/Engine.h"
#include "platform/haptics/Haptics.h"

namespace {
// Frame times are summed from float steps; spacings that should be equal
// differ by far less than this, and real spacings by far more.
constexpr double Slack = 1e-6;

// As long as the application runs (it goes with the engine).
struct Requests {
    // Game time of the last request of each strength, in double precision: a
    // float clock at 60 fps puts frames a hair either side of a spacing.
    std::array<double, 3> asked{-1e9, -1e9, -1e9};
};
}  // namespace

bool Vibro::Take(int strength) {
    const double now = Engine::Get().GetClock().TimePrecise();
    std::array<double, 3>& asked = Engine::Service<Requests>().asked;
    bool merged = false;
    for (int s = strength; s < static_cast<int>(asked.size()); ++s)
        if (now - asked[s] < MergeWindow - Slack) merged = true;
    asked[strength] = now;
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
