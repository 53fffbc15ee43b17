#pragma once
#include <string>
#include <string_view>

#include "platform/prefs/FileOps.h"

// Writes `data` as the whole of the file at `path`, atomically and durably:
// a crash leaves the old file or the new one, never a part. False, with the
// step that failed and the system's reason in `why`, when it cannot.
bool ReplaceFile(const std::string& path, std::string_view data, std::string& why, FileOps& ops = FileOps::System());

// A free name to move a file that does not load aside under:
// "<path>.broken-<date>-<time>", with "-2", "-3" ... when that is taken.
std::string BrokenName(const std::string& path, FileOps& ops = FileOps::System());
