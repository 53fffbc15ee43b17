/*
 * Replaces a file through a temp file next to it, and finds unused names for files set aside.
 * Every file operation goes through the FileOps it is given, and each step runs only once the one
 * before it succeeded. Until the rename, the file at the path is untouched.
 */
#include "platform/prefs/ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

Replaced ReplaceFile(const std::string& path, std::string_view data, std::string& why, FileOps& ops) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const std::string tmp = path + ".tmp";
    int fd = -1;
    auto fail = [&](const char* step) {
        // Taken first, since Close and Remove may change errno before the caller sees it.
        const int saved = errno;
        why = std::string("cannot ") + step + " " + tmp + ": " + std::strerror(saved);
        if (fd >= 0) ops.Close(fd);
        if (std::string_view(step) != "create") ops.Remove(tmp);
        errno = saved;
        return Replaced::No;
    };
    fd = ops.OpenForWrite(tmp);
    if (fd < 0) return fail("create");
    if (!ops.Write(fd, data.data(), data.size())) return fail("write");
    if (!ops.Flush(fd)) return fail("flush");
    const int closing = fd;
    // Cleared before closing, so that a failed close does not make fail() close the descriptor
    // again.
    fd = -1;
    if (!ops.Close(closing)) return fail("close");
    if (!ops.Rename(tmp, path)) return fail("rename");
    // The rename is only durable once the folder is on disk too.
    if (!ops.SyncDirectory(dir)) {
        why = "cannot sync the folder of " + path + ": " + std::strerror(errno);
        return Replaced::NotDurable;
    }
    why.clear();
    return Replaced::Yes;
}

std::string AsideName(const std::string& path, const char* what, FileOps& ops) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path + what + stamp;
    std::string name = base;
    // The first clash gives "-2", the next "-3", until nothing has the name.
    for (int i = 2; ops.KindOf(name) != FileOps::Kind::Missing; ++i) name = base + "-" + std::to_string(i);
    return name;
}
