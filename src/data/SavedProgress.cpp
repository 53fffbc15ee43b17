#include "data/SavedProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/DateText.h"
#include "data/TimeAntiCheat.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/time/DeviceClock.h"

namespace {

constexpr const char* kFirstStartDay = "first_start_day";
constexpr const char* kTimerPrefix = "timer_";

Prefs& Store() { return Engine::Get().GetPrefs(); }

void Write(std::string_view key, int value) {
    Store().SetInt(key, value);
    Store().Save();
}

// Stores only a higher value; an equal or lower one leaves the file alone.
void Raise(std::string_view key, int value) {
    if (value > Store().GetInt(key, 0)) Write(key, value);
}

// The highest level and stage row index a save may hold: far past any
// player's reach, and far enough from the end of an int that the game's own
// steps (the next level's number, a stage count added) cannot overflow.
constexpr int kMaxLevel = 1000000;
constexpr int kMaxCount = std::numeric_limits<int>::max();

// Sums of stored counters stop at the ends of an int; they never wrap.
int AddClamped(int a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

SavedProgress::SavedProgress() { Load(); }

void SavedProgress::Load() {
    const std::string text = Store().GetString(kFirstStartDay, "");
    auto day = DateText::ParseDate(text);
    if (!day) {
        // A first start, or a day that cannot be read: then today starts the count again.
        if (Store().HasKey(kFirstStartDay))
            DebugLog::Write("Stats: cannot read first_start_day \"" + text + "\"; counting days from today");
        day = TimeNow().Date();
        Store().SetString(kFirstStartDay, DateText::FormatDate(*day));
        Store().Save();
    }
    _firstStart = *day;
}

LocalDateTime SavedProgress::TimeNow() const { return TimeAntiCheat::Instance().Now(); }

int SavedProgress::DaysFromStart() const {
    // A trusted time before the first start (a stored time from the far past)
    // counts as the first day: a day number is never negative.
    const double days = std::trunc((TimeNow() - _firstStart) / 86400.0);
    if (!(days > 0.0)) return 0;
    return days >= 2147483647.0 ? 2147483647 : static_cast<int>(days);
}

int SavedProgress::Checked(std::string_view key, int def, int lo, int hi) const {
    const int v = Store().GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    // A hand-edited or damaged save: the nearest value the game can use, said once.
    const int kept = std::clamp(v, lo, hi);
    if (_outOfRange.emplace(key).second)
        DebugLog::Write("Stats: saved " + std::string(key) + " " + std::to_string(v) + " is out of range (" +
                        std::to_string(lo) + " to " + std::to_string(hi) + "); it reads as " + std::to_string(kept));
    return kept;
}

int SavedProgress::coins() const { return Checked("num_coins", 100, 0, kMaxCount); }
void SavedProgress::coins(int v) { Write("num_coins", v); }
int SavedProgress::level() const { return _heldProgress ? _heldProgress->level : Checked("curr_level", 1, 1, kMaxLevel); }
void SavedProgress::level(int v) {
    if (_heldProgress) _heldProgress->level = v;
    else Write("curr_level", v);
}
int SavedProgress::levelIndex() const { return _heldProgress ? _heldProgress->levelIndex : Checked("level_Index", 0, 0, kMaxLevel); }
void SavedProgress::levelIndex(int v) {
    if (_heldProgress) _heldProgress->levelIndex = v;
    else Write("level_Index", v);
}

void SavedProgress::HoldProgress(int level, int levelIndex) { _heldProgress = HeldProgress{level, levelIndex}; }
int SavedProgress::stage() const { return Checked("curr_stage", 1, 0, kMaxLevel); }
void SavedProgress::stage(int v) { Write("curr_stage", v); }
int SavedProgress::bestScores() const { return Checked("best_scores", 0, 0, kMaxCount); }
void SavedProgress::bestScores(int v) { Raise("best_scores", v); }
int SavedProgress::allGems() const { return Checked("all_Gems", 0, 0, kMaxCount); }
void SavedProgress::allGems(int v) { Raise("all_Gems", v); }
int SavedProgress::skin() const { return Store().GetInt("skin", 0); }
void SavedProgress::skin(int v) { Write("skin", v); }
int SavedProgress::adCounter() const { return Store().GetInt("ad_counter", 0); }
void SavedProgress::adCounter(int v) { Write("ad_counter", v); }
bool SavedProgress::muteSFX() const { return Store().GetInt("sfx_mute", 0) != 0; }
void SavedProgress::muteSFX(bool v) { Write("sfx_mute", v ? 1 : 0); }
bool SavedProgress::muteVibro() const { return Store().GetInt("vibro_mute", 0) != 0; }
void SavedProgress::muteVibro(bool v) { Write("vibro_mute", v ? 1 : 0); }
int SavedProgress::RewardedCount() const { return Store().GetInt("rewarded_counter", 0); }
void SavedProgress::RewardedCount(int v) { Write("rewarded_counter", v); }

bool SavedProgress::SpendCoins(int need) {
    const int have = coins();
    if (have < need) return false;
    coins(AddClamped(have, -static_cast<long long>(need)));
    return true;
}

bool SavedProgress::HasParam(const std::string& name) const { return Store().HasKey(name); }

void SavedProgress::SetParam(const std::string& name, int value) { Write(name, value); }

void SavedProgress::SetParam(const std::string& name, const std::string& value) {
    Store().SetString(name, value);
    Store().Save();
}

void SavedProgress::SetParam(const std::string& name, float value) {
    Store().SetFloat(name, value);
    Store().Save();
}

int SavedProgress::GetParamInt(const std::string& name, int defValue) const { return Store().GetInt(name, defValue); }

float SavedProgress::GetParamFloat(const std::string& name, float defValue) const { return Store().GetFloat(name, defValue); }

std::string SavedProgress::GetParamStr(const std::string& name, const std::string& defValue) const {
    return Store().GetString(name, defValue);
}

int SavedProgress::ParamIncInt(const std::string& name, int addValue) {
    const int v = AddClamped(Store().GetInt(name, 0), addValue);
    Write(name, v);
    return v;
}

void SavedProgress::SetTimer(const std::string& name, int seconds) {
    Store().SetString(kTimerPrefix + name, DateText::FormatDateTime(TimeNow().AddSeconds(seconds)));
    Store().Save();
}

float SavedProgress::GetTimer(const std::string& name) const {
    const LocalDateTime now = TimeNow();
    const std::string key = kTimerPrefix + name;
    if (!Store().HasKey(key)) {
        // The trusted time of day, to the second, taken as a time on the
        // device's date: about zero while the two clocks agree on the day.
        const double timeOfDay = std::floor(now.seconds) - now.Date().seconds;
        const LocalDateTime end = DeviceClock::Current().LocalNow().Date().AddSeconds(timeOfDay);
        return static_cast<float>(end - now);
    }
    const std::string text = Store().GetString(key, "");
    const auto end = DateText::ParseDateTime(text);
    if (!end) {
        if (_unreadableTimers.insert(name).second)
            DebugLog::Write("Stats: cannot read timer \"" + name + "\" (\"" + text + "\"); it counts as run out");
        return 0.0f;
    }
    return static_cast<float>(*end - now);
}

bool SavedProgress::HasTimer(const std::string& name) const { return HasParam(kTimerPrefix + name) && GetTimer(name) > 0.0f; }

