#pragma once
#include <cstddef>
#include <string>

// Reads a regular file of at most `maxBytes` bytes whole: a folder, a FIFO,
// a device or a longer file is refused, and no more than maxBytes + 1 bytes
// are ever read. False with why in `why` (naming the file).
bool ReadAtMost(const std::string& path, size_t maxBytes, std::string& out, std::string& why);
