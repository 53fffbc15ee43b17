#pragma once
#include "data/RemoteValues.h"
#include "data/RunMemory.h"
#include "data/SavedProgress.h"

class Services;

// The player's data, reached through one instance for the application's run
// (an engine service, made on first use): the saved progress, the run's
// memory and the remote settings, each a part of its own.
class Stats : public SavedProgress, public RunMemory, public RemoteValues {
public:
    static Stats& Instance();

private:
    friend class Services;
    Stats();
};
