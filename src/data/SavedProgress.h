#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/time/LocalDateTime.h"

// The player's progress as the preferences store keeps it: the persistent
// properties (every write saves at once), generic parameters, named
// countdown timers on the trusted clock and the days since the first start.
// A run started at a chosen level (--level) holds the level in memory only.
class SavedProgress {
public:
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

    // From now on the level and its stage row index live in memory only,
    // starting from these: a run started at a chosen level (--level) leaves
    // the saved progress as it was.
    void HoldProgress(int level, int levelIndex);
    bool IsProgressHeld() const { return _heldProgress.has_value(); }

    bool SpendCoins(int need);

    bool HasParam(const std::string& name) const;
    void SetParam(const std::string& name, int value);
    void SetParam(const std::string& name, const std::string& value);
    void SetParam(const std::string& name, const char* value) { SetParam(name, std::string(value)); }
    void SetParam(const std::string& name, float value);
    int GetParamInt(const std::string& name, int defValue) const;
    float GetParamFloat(const std::string& name, float defValue) const;
    std::string GetParamStr(const std::string& name, const std::string& defValue) const;
    int ParamIncInt(const std::string& name, int addValue);

    // In seconds of the trusted clock.
    void SetTimer(const std::string& name, int seconds);
    float GetTimer(const std::string& name) const;
    bool HasTimer(const std::string& name) const;

    int DaysFromStart() const;
    // Reads the first-start day, storing today's on a first start.
    void Load();

protected:
    SavedProgress();

private:
    LocalDateTime TimeNow() const;
    // The stored int, or the nearest in [lo, hi] (said once for the key).
    int Checked(std::string_view key, int def, int lo, int hi) const;

    LocalDateTime _firstStart;
    struct HeldProgress {
        int level;
        int levelIndex;
    };
    std::optional<HeldProgress> _heldProgress;
    // Timers whose stored text could not be read, said once each.
    mutable std::set<std::string> _unreadableTimers;
    mutable std::set<std::string, std::less<>> _outOfRange;  // keys told about once
};
