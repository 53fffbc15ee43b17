#pragma once
#include <stdexcept>
#include <string>

// A data file that cannot be used. The message names the file, the node path
// and the field where it can.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
