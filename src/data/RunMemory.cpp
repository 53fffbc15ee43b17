/*
 * Stores named values of mixed types and reads them back by exact type. The typed getters share
 * TempVarAs, which gives the default for a missing, null or wrongly typed value and logs the last
 * case.
 */
#include "data/RunMemory.h"

#include "platform/app/DebugLog.h"

namespace {

bool IsNull(const std::any& v) { return !v.has_value() || v.type() == typeid(std::nullptr_t); }

template <class T>
T TempVarAs(const std::map<std::string, std::any>& vars, const std::string& name, T def, const char* typeName) {
    auto it = vars.find(name);
    if (it == vars.end() || IsNull(it->second)) return def;
    // The cast does not convert: a stored int asked for as a float misses here and gives the
    // default.
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    DebugLog::Write("Stats: temp var \"" + name + "\" does not hold " + typeName + "; read as the default");
    return def;
}

}  // namespace

void RunMemory::SetTempVar(const std::string& name, std::any v) { _tempVars.insert_or_assign(name, std::move(v)); }

bool RunMemory::HasTempVar(const std::string& name) const { return _tempVars.count(name) != 0; }

const std::any* RunMemory::GetTempVar(const std::string& name) const {
    auto it = _tempVars.find(name);
    // Points into the map, so a later SetTempVar for this name changes what the caller sees.
    return it == _tempVars.end() ? nullptr : &it->second;
}

int RunMemory::GetTempVarInt(const std::string& name, int default_int) const {
    return TempVarAs<int>(_tempVars, name, default_int, "an int");
}

float RunMemory::GetTempVarFloat(const std::string& name, float default_float) const {
    return TempVarAs<float>(_tempVars, name, default_float, "a float");
}

