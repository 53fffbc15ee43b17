/*
 * Reads remote settings straight from the config service and records in the run's memory that a
 * fetch succeeded. The constructor subscribes to the service, whose callback runs
 * RemoteConfigCompleted; that sets the temp var IsRemoteConfigUpdated reads, writes a log line and
 * sends an analytics event.
 */
#include "data/RemoteValues.h"

#include "data/RunMemory.h"
#include "platform/app/DebugLog.h"
#include "platform/services/RemoteConfig.h"
#include "services/Analytics.h"

namespace {
constexpr const char* kRemoteUpdated = "remote_settings_updated";
}  // namespace

RemoteValues::RemoteValues(RunMemory& memory) : m_memory(memory) {
    // The listener captures this, so the object must stay at one address, and the id is kept for
    // the destructor to remove it.
    _remoteListener = RemoteConfig::Instance().AddCompletedListener(
        [this](bool fromServer, bool changed, int response) { RemoteConfigCompleted(fromServer, changed, response); });
}

RemoteValues::~RemoteValues() {
    // The service lives in the scene: gone first, it took the listener with it.
    if (RemoteConfig* service = RemoteConfig::Existing()) service->RemoveCompletedListener(_remoteListener);
}

int RemoteValues::GetRemoteInt(const std::string& name, int defaultValue) const {
    return RemoteConfig::Instance().GetInt(name, defaultValue);
}

float RemoteValues::GetRemoteFloat(const std::string& name, float defaultValue) const {
    return RemoteConfig::Instance().GetFloat(name, defaultValue);
}

bool RemoteValues::GetRemoteBool(const std::string& name, bool defaultValue) const {
    return RemoteConfig::Instance().GetBool(name, defaultValue);
}

std::string RemoteValues::GetRemoteStr(const std::string& name, const std::string& defaultValue) const {
    return RemoteConfig::Instance().GetString(name, defaultValue);
}

bool RemoteValues::IsRemoteConfigUpdated() const { return m_memory.GetTempVarInt(kRemoteUpdated, 0) != 0; }

void RemoteValues::RemoteConfigCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse) {
    // Other responses leave the flag as it was, so a failure after a success in the same run still
    // reads as updated. The value must be an int, or GetTempVarInt would answer with its default.
    if (serverResponse == 200) m_memory.SetTempVar(kRemoteUpdated, 1);
    auto text = [](bool b) { return b ? "True" : "False"; };
    DebugLog::Write("RemoteSettings COMPLETED ++ !! resp " + std::to_string(serverResponse) + " Updt " +
                    text(settingsChanged) + " fromServ" + text(wasUpdatedFromServer));
    Analytics::SendEvent("REMOTE_SETTINGS_UPDATED", "from_server", wasUpdatedFromServer, "settings_changed",
                         settingsChanged, "response", serverResponse);
}
