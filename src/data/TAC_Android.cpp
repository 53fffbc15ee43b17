#include "data/TAC_Android.h"

#include <charconv>

#include "data/DateText.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/time/DeviceClock.h"

namespace {

constexpr const char* kLastLifetime = "last_os_lifetime";
constexpr const char* kLastGameTime = "last_game_time";

// The device's monotonic time since the application started: it goes on while
// the game is paused or its frames are cut short, and a headless run that
// simulates minutes in a second moves it by that second only.
double SecondsSinceStart() { return Engine::Get().SecondsSinceStart(); }

// Plain decimal, as short as still reads back to the same float.
std::string FloatText(float v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

}  // namespace

TAC_Android::TAC_Android() {
    m_timeStartApp = DeviceClock::Current().LocalNow().AddSeconds(-SecondsSinceStart());
    const Prefs& prefs = Engine::Get().GetPrefs();
    if (!prefs.HasKey(kLastLifetime)) return;  // first run: the device clock is all there is

    const int64_t diff = SystemUptime() - prefs.GetInt(kLastLifetime, 0);
    _str = " Diff: " + std::to_string(diff) + "\n RealTime: " + FloatText(static_cast<float>(SecondsSinceStart()));
    if (diff <= 0) {
        _str = "\nREBOOT DEVICE!";
        return;
    }
    const std::string text = prefs.GetString(kLastGameTime, "");
    const auto last = DateText::ParseDateTime(text);
    if (!last) {
        DebugLog::Write("Trusted clock: cannot read last_game_time \"" + text + "\"; following the device clock");
        return;
    }
    m_timeStartApp = last->AddSeconds(-SecondsSinceStart());
    m_diffTime = diff;
}

LocalDateTime TAC_Android::Now() {
    // In double: a float sum would move in whole-second steps once the offset reaches months.
    return m_timeStartApp.AddSeconds(SecondsSinceStart() + static_cast<double>(m_diffTime));
}

void TAC_Android::SessionEnd() {
    // No save here: the keys go to disk with the store's next save.
    Prefs& prefs = Engine::Get().GetPrefs();
    prefs.SetInt(kLastLifetime, static_cast<int>(SystemUptime()));
    prefs.SetString(kLastGameTime, DateText::FormatDateTime(Now()));
}

int64_t TAC_Android::SystemUptime() { return DeviceClock::Current().UptimeMillis() / 1000; }
