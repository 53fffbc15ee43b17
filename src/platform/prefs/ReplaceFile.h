#pragma once
#include <string>
#include <string_view>

#include "platform/prefs/FileOps.h"

// Writes `data` as the whole of the file at `path`, atomically and durably:
// it goes to "<path>.tmp", made afresh and never through a link (a stale or
// planted one is removed first), which is synced and renamed over `path`, and
// then the folder is synced. A crash leaves the old file or the new one, never
// a part. When it cannot, `why` says the step and the system's reason.
enum class Replaced {
    No,          // the old file stands; the temp file is gone
    NotDurable,  // replaced, but the folder did not sync: a power cut may undo it
    Yes,
};
Replaced ReplaceFile(const std::string& path, std::string_view data, std::string& why, FileOps& ops = FileOps::System());

// A free name to set a file aside under: "<path><what><date>-<time>"
// (what: ".broken-" for one that does not load), with "-2", "-3" ... when
// that is taken.
std::string AsideName(const std::string& path, const char* what, FileOps& ops = FileOps::System());
inline std::string BrokenName(const std::string& path, FileOps& ops = FileOps::System()) {
    return AsideName(path, ".broken-", ops);
}
