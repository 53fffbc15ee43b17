// Interim: the persistent properties and run counters; the data layer replaces this file.
#include "data/Stats.h"

#include "platform/app/Engine.h"

static Stats* g_stats = nullptr;

Stats& Stats::Instance() {
    if (!g_stats) g_stats = new Stats();
    return *g_stats;
}

void Stats::DropInstance() {
    delete g_stats;
    g_stats = nullptr;
}

Stats::Stats() {}

static Prefs& Store() { return Engine::Get().GetPrefs(); }
static int Get(const char* k, int d) { return Store().GetInt(k, d); }
static void Put(const char* k, int v) {
    Store().SetInt(k, v);
    Store().Save();
}
static void Raise(const char* k, int v) {
    if (v > Store().GetInt(k, 0)) Put(k, v);
}

int Stats::coins() const { return Get("num_coins", 100); }
void Stats::coins(int v) { Put("num_coins", v); }
int Stats::level() const { return Get("curr_level", 1); }
void Stats::level(int v) { Put("curr_level", v); }
int Stats::levelIndex() const { return Get("level_Index", 0); }
void Stats::levelIndex(int v) { Put("level_Index", v); }
int Stats::stage() const { return Get("curr_stage", 1); }
void Stats::stage(int v) { Put("curr_stage", v); }
int Stats::bestScores() const { return Get("best_scores", 0); }
void Stats::bestScores(int v) { Raise("best_scores", v); }
int Stats::allGems() const { return Get("all_Gems", 0); }
void Stats::allGems(int v) { Raise("all_Gems", v); }
int Stats::skin() const { return Get("skin", 0); }
void Stats::skin(int v) { Put("skin", v); }
int Stats::adCounter() const { return Get("ad_counter", 0); }
void Stats::adCounter(int v) { Put("ad_counter", v); }
bool Stats::muteSFX() const { return Get("sfx_mute", 0) != 0; }
void Stats::muteSFX(bool v) { Put("sfx_mute", v ? 1 : 0); }
bool Stats::muteVibro() const { return Get("vibro_mute", 0) != 0; }
void Stats::muteVibro(bool v) { Put("vibro_mute", v ? 1 : 0); }
int Stats::RewardedCount() const { return Get("rewarded_counter", 0); }
void Stats::RewardedCount(int v) { Put("rewarded_counter", v); }

bool Stats::SpendCoins(int need) {
    if (coins() < need) return false;
    coins(coins() - need);
    return true;
}

bool Stats::HasParam(const std::string& name) const { return Store().HasKey(name); }
void Stats::SetParam(const std::string& name, int value) {
    Store().SetInt(name, value);
    Store().Save();
}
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
    const int v = GetParamInt(name, 0) + addValue;
    SetParam(name, v);
    return v;
}

int Stats::DaysFromStart() const { return 0; }
