#pragma once
#include <any>
#include <map>
#include <string>

// What a run keeps in memory only: its counters and the temp vars.
class RunMemory {
public:
    int scores() const { return _scores; }
    void scores(int v) { _scores = v; }
    int gems() const { return _gems; }
    void gems(int v) { _gems = v; }
    int rings() const { return _rings; }
    void rings(int v) { _rings = v; }

    void SetTempVar(const std::string& name, std::any v);
    bool HasTempVar(const std::string& name) const;
    const std::any* GetTempVar(const std::string& name) const;  // null when there is no entry
    int GetTempVarInt(const std::string& name, int default_int) const;
    float GetTempVarFloat(const std::string& name, float default_float) const;

private:
    std::map<std::string, std::any> _tempVars;
    int _scores = 0;
    int _gems = 0;
    int _rings = 0;
};
