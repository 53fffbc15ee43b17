#pragma once
#include <string>

class RunMemory;

// The remote settings as the game reads them: the service's value at the
// moment of the call, or the default when it holds none of that kind; and
// whether a fetch has come back from the server in this run (a temp var).
class RemoteValues {
public:
    int GetRemoteInt(const std::string& name, int defaultValue) const;
    float GetRemoteFloat(const std::string& name, float defaultValue) const;
    bool GetRemoteBool(const std::string& name, bool defaultValue) const;
    std::string GetRemoteStr(const std::string& name, const std::string& defaultValue) const;
    // A fetch has completed with the server's 200 during this run.
    bool IsRemoteConfigUpdated() const;
    // Told by the remote settings service at the end of every fetch.
    void RemoteConfigCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

    RemoteValues(const RemoteValues&) = delete;
    RemoteValues& operator=(const RemoteValues&) = delete;

protected:
    // Listens to the service from now on; `memory` keeps what a fetch said.
    explicit RemoteValues(RunMemory& memory);
    ~RemoteValues();

private:
    RunMemory& m_memory;
    int _remoteListener = 0;
};
