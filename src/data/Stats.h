#pragma once
#include <any>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/time/LocalDateTime.h"

// The player's data: persistent values in the preferences store (every write
// saves at once), the counters of the current run (memory only), temp vars,
// named countdown timers and the days since the first start.
class Stats {
public:
    // The single instance, created on first use.
    static Stats& Instance();
    // Forgets the instance, as when the application ends (tests, a new engine).
    static void DropInstance();

    // Persistent properties (read from the store; written and saved at once).
    int coins() const;
    void coins(int v);
    int level() const;
    void level(int v);
    int levelIndex() const;
    void levelIndex(int v);
    int stage() const;
    void stage(int v);
    int bestScores() const;
    void bestScores(int v);  // raise-only
    int allGems() const;
    void allGems(int v);  // raise-only
    int skin() const;
    void skin(int v);
    int adCounter() const;
    void adCounter(int v);
    bool muteSFX() const;
    void muteSFX(bool v);
    bool muteVibro() const;
    void muteVibro(bool v);
    int RewardedCount() const;
    void RewardedCount(int v);

    // Run counters (memory only).
    int scores() const { return _scores; }
    void scores(int v) { _scores = v; }
    int gems() const { return _gems; }
    void gems(int v) { _gems = v; }
    int rings() const { return _rings; }
    void rings(int v) { _rings = v; }

    // From now on the level and its stage row index live in memory only,
    // starting from these: a run started at a chosen level (--level) leaves
    // the saved progress as it was.
    void HoldProgress(int level, int levelIndex);
    bool IsProgressHeld() const { return _heldProgress.has_value(); }

    bool SpendCoins(int need);

    // Generic persistent parameters.
    bool HasParam(const std::string& name) const;
    void SetParam(const std::string& name, int value);
    void SetParam(const std::string& name, const std::string& value);
    void SetParam(const std::string& name, const char* value) { SetParam(name, std::string(value)); }
    void SetParam(const std::string& name, float value);
    int GetParamInt(const std::string& name, int defValue) const;
    float GetParamFloat(const std::string& name, float defValue) const;
    std::string GetParamStr(const std::string& name, const std::string& defValue) const;
    int ParamIncInt(const std::string& name, int addValue);

    // Temp vars (memory only).
    void SetTempVar(const std::string& name, std::any v);
    bool HasTempVar(const std::string& name) const;
    const std::any* GetTempVar(const std::string& name) const;  // null when there is no entry
    int GetTempVarInt(const std::string& name, int default_int) const;
    float GetTempVarFloat(const std::string& name, float default_float) const;

    // Timers (persistent), in seconds of the trusted clock.
    void SetTimer(const std::string& name, int seconds);
    float GetTimer(const std::string& name) const;
    bool HasTimer(const std::string& name) const;

    int DaysFromStart() const;
    void Load();

    // Remote settings: the service's value at the moment of the call, or the
    // default when it holds none of that kind.
    int GetRemoteInt(const std::string& name, int defaultValue) const;
    float GetRemoteFloat(const std::string& name, float defaultValue) const;
    bool GetRemoteBool(const std::string& name, bool defaultValue) const;
    std::string GetRemoteStr(const std::string& name, const std::string& defaultValue) const;
    // A fetch has completed with the server's 200 during this run.
    bool IsRemoteConfigUpdated() const;
    // Told by the remote settings service at the end of every fetch.
    void RemoteConfigCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

    ~Stats();

private:
    Stats();
    LocalDateTime TimeNow() const;

    std::map<std::string, std::any> _tempVars;
    LocalDateTime _firstStart;
    int _scores = 0;
    int _gems = 0;
    int _rings = 0;
    struct HeldProgress {
        int level;
        int levelIndex;
    };
    std::optional<HeldProgress> _heldProgress;
    // Timers whose stored text could not be read, said once each.
    mutable std::set<std::string> _unreadableTimers;
    int _remoteListener = 0;
};
