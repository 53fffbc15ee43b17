#include "data/Vibro.h"

#include "platform/app/Engine.h"
#include "platform/haptics/Haptics.h"

bool Vibro::IntCalc(int i) {
    const float now = Engine::Get().GetClock().Time();
    // A clock behind the last impact is a new run's clock.
    if (now - _time[i] < _interval && now >= _time[i]) return false;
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
