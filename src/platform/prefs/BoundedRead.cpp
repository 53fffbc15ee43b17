/*
 * Tests and reads the file through one descriptor, so the file whose type was checked is the very
 * one whose bytes end up in `out`.
 */
#include "platform/prefs/BoundedRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadAtMost(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    // Non-blocking, so that a FIFO in its place cannot hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": is not a regular file");
        ::close(fd);
        return false;
    }
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The limit is tested on what has arrived, not on the size fstat gave, so a file that
        // grows while it is read is stopped too. With maxBytes 10, ten bytes pass; an eleventh
        // empties `out` and returns false.
        if (out.size() > maxBytes) {
            why = path + ": longer than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}
