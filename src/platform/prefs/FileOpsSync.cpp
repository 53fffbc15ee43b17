// The last step of a durable save on the desktop: the folder's entry for the
// renamed file reaches the disk.
#include <fcntl.h>
#include <unistd.h>

#include "platform/prefs/FileOps.h"

bool FileOps::SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
