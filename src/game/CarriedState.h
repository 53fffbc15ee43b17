#pragma once
#include <string>

// A stage object whose state goes on from one run to the next, as a moving
// platform keeps its phase through a restart: a replay keeps that state as
// it stood when its run began and puts it back before playing it.
class CarriedState {
public:
    virtual ~CarriedState() = default;
    // Words without tabs or line breaks, read back by RestoreCarried.
    virtual std::string SaveCarried() const = 0;
    // False, changing nothing, when `words` are not what SaveCarried writes.
    virtual bool RestoreCarried(const std::string& words) = 0;
};
