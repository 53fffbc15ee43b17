#include "data/Stats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "data/DateText.h"
#include "data/TimeAntiCheat.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/services/RemoteConfig.h"
#include "platform/time/DeviceClock.h"
#include "services/Analytics.h"

namespace {

std::unique_ptr<Stats> g_stats;

constexpr const char* kFirstStartDay = "first_start_day";
constexpr const char* kTimerPrefix = "timer_";
constexpr const char* kRemoteUpdated = "remote_settings_updated";

Prefs& Store() { return Engine::Get().GetPrefs(); }

void Write(std::string_view key, int value) {
    Store().SetInt(key, value);
    Store().Save();
}

// Stores only a higher value; an equal or lower one leaves the file alone.
void Raise(std::string_view key, int value) {
    if (value > Store().GetInt(key, 0)) Write(key, value);
}

// Sums of stored counters stop at the ends of an int; they never wrap.
int AddClamped(int a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsNull(const std::any& v) { return !v.has_value() || v.type() == typeid(std::nullptr_t); }

template <class T>
T TempVarAs(const std::map<std::string, std::any>& vars, const std::string& name, T def, const char* typeName) {
    auto it = vars.find(name);
    if (it == vars.end() || IsNull(it->second)) return def;
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    DebugLog::Write("Stats: temp var \"" + name + "\" does not hold " + typeName + "; read as the default");
    return def;
}

}  // namespace

Stats& Stats::Instance() {
    if (!g_stats) g_stats.reset(new Stats());
    return *g_stats;
}

void Stats::DropInstance() { g_stats.reset(); }

Stats::Stats() {
    Load();
    _remoteListener = RemoteConfig::Instance().AddCompletedListener(
        [this](bool fromServer, bool changed, int response) { RemoteConfigCompleted(fromServer, changed, response); });
}

Stats::~Stats() {
    // The service goes with its engine; a Stats dropped before it stops listening.
    if (RemoteConfig* service = RemoteConfig::Existing()) service->RemoveCompletedListener(_remoteListener);
}

void Stats::Load() {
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

LocalDateTime Stats::TimeNow() const { return TimeAntiCheat::Instance().Now(); }

int Stats::DaysFromStart() const {
    // A trusted time before the first start (a stored time from the far past)
    // counts as the first day: a day number is never negative.
    const double days = std::trunc((TimeNow() - _firstStart) / 86400.0);
    if (!(days > 0.0)) return 0;
    return days >= 2147483647.0 ? 2147483647 : static_cast<int>(days);
}

int Stats::coins() const { return Store().GetInt("num_coins", 100); }
void Stats::coins(int v) { Write("num_coins", v); }
int Stats::level() const { return _heldProgress ? _heldProgress->level : Store().GetInt("curr_level", 1); }
void Stats::level(int v) {
    if (_heldProgress) _heldProgress->level = v;
    else Write("curr_level", v);
}
int Stats::levelIndex() const { return _heldProgress ? _heldProgress->levelIndex : Store().GetInt("level_Index", 0); }
void Stats::levelIndex(int v) {
    if (_heldProgress) _heldProgress->levelIndex = v;
    else Write("level_Index", v);
}

void Stats::HoldProgress(int level, int levelIndex) { _heldProgress = HeldProgress{level, levelIndex}; }
int Stats::stage() const { return Store().GetInt("curr_stage", 1); }
void Stats::stage(int v) { Write("curr_stage", v); }
int Stats::bestScores() const { return Store().GetInt("best_scores", 0); }
void Stats::bestScores(int v) { Raise("best_scores", v); }
int Stats::allGems() const { return Store().GetInt("all_Gems", 0); }
void Stats::allGems(int v) { Raise("all_Gems", v); }
int Stats::skin() const { return Store().GetInt("skin", 0); }
void Stats::skin(int v) { Write("skin", v); }
int Stats::adCounter() const { return Store().GetInt("ad_counter", 0); }
void Stats::adCounter(int v) { Write("ad_counter", v); }
bool Stats::muteSFX() const { return Store().GetInt("sfx_mute", 0) != 0; }
void Stats::muteSFX(bool v) { Write("sfx_mute", v ? 1 : 0); }
bool Stats::muteVibro() const { return Store().GetInt("vibro_mute", 0) != 0; }
void Stats::muteVibro(bool v) { Write("vibro_mute", v ? 1 : 0); }
int Stats::RewardedCount() const { return Store().GetInt("rewarded_counter", 0); }
void Stats::RewardedCount(int v) { Write("rewarded_counter", v); }

bool Stats::SpendCoins(int need) {
    const int have = coins();
    if (have < need) return false;
    coins(AddClamped(have, -static_cast<long long>(need)));
    return true;
}

bool Stats::HasParam(const std::string& name) const { return Store().HasKey(name); }

void Stats::SetParam(const std::string& name, int value) { Write(name, value); }

void Stats::SetParam(const std::string& name, const std::string& value) {
    Store().SetString(name, value);
    Store().Save();
}

void Stats::SetParam(const std::string& name, float value) {
    Store().SetFloat(name, value);
    Store().Save();
}

int Stats::GetParamInt(const std::string& name, int defValue) const { return Store().GetInt(name, defValue); }

float Stats::GetParamFloat(const std::string& name, float defValue) const { return Store().GetFloat(name, defValue); }

std::string Stats::GetParamStr(const std::string& name, const std::string& defValue) const {
    return Store().GetString(name, defValue);
}

int Stats::ParamIncInt(const std::string& name, int addValue) {
    const int v = AddClamped(Store().GetInt(name, 0), addValue);
    Write(name, v);
    return v;
}

void Stats::SetTempVar(const std::string& name, std::any v) { _tempVars.insert_or_assign(name, std::move(v)); }

bool Stats::HasTempVar(const std::string& name) const { return _tempVars.count(name) != 0; }

const std::any* Stats::GetTempVar(const std::string& name) const {
    auto it = _tempVars.find(name);
    return it == _tempVars.end() ? nullptr : &it->second;
}

int Stats::GetTempVarInt(const std::string& name, int default_int) const {
    return TempVarAs<int>(_tempVars, name, default_int, "an int");
}

float Stats::GetTempVarFloat(const std::string& name, float default_float) const {
    return TempVarAs<float>(_tempVars, name, default_float, "a float");
}

void Stats::SetTimer(const std::string& name, int seconds) {
    Store().SetString(kTimerPrefix + name, DateText::FormatDateTime(TimeNow().AddSeconds(seconds)));
    Store().Save();
}

float Stats::GetTimer(const std::string& name) const {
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

bool Stats::HasTimer(const std::string& name) const { return HasParam(kTimerPrefix + name) && GetTimer(name) > 0.0f; }

int Stats::GetRemoteInt(const std::string& name, int defaultValue) const {
    return RemoteConfig::Instance().GetInt(name, defaultValue);
}

float Stats::GetRemoteFloat(const std::string& name, float defaultValue) const {
    return RemoteConfig::Instance().GetFloat(name, defaultValue);
}

bool Stats::GetRemoteBool(const std::string& name, bool defaultValue) const {
    return RemoteConfig::Instance().GetBool(name, defaultValue);
}

std::string Stats::GetRemoteStr(const std::string& name, const std::string& defaultValue) const {
    return RemoteConfig::Instance().GetString(name, defaultValue);
}

bool Stats::IsRemoteConfigUpdated() const { return GetTempVarInt(kRemoteUpdated, 0) != 0; }

void Stats::RemoteConfigCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse) {
    if (serverResponse == 200) SetTempVar(kRemoteUpdated, 1);
    auto text = [](bool b) { return b ? "True" : "False"; };
    DebugLog::Write("RemoteSettings COMPLETED ++ !! resp " + std::to_string(serverResponse) + " Updt " +
                    text(settingsChanged) + " fromServ" + text(wasUpdatedFromServer));
    Analytics::SendEvent("REMOTE_SETTINGS_UPDATED", "from_server", wasUpdatedFromServer, "settings_changed",
                         settingsChanged, "response", serverResponse);
}
