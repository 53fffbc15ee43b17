#include "platform/prefs/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

bool ReplaceFile(const std::string& path, std::string_view data, std::string& why, FileOps& ops) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* step) {
        why = std::string("cannot ") + step + " " + tmp + ": " + std::strerror(errno);
        const int saved = errno;
        std::remove(tmp.c_str());
        errno = saved;
        return false;
    };
    const int fd = ops.OpenForWrite(tmp);
    if (fd < 0) return fail("create");
    const bool written = ops.Write(fd, data.data(), data.size()) && ops.Flush(fd);
    const int saved = errno;
    const bool closed = ops.Close(fd);
    if (!written) {
        errno = saved;
        return fail("write");
    }
    if (!closed) return fail("close");
    if (!ops.Rename(tmp, path)) return fail("rename");
    if (!ops.SyncDirectory(dir)) {
        why = "cannot sync the folder of " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string BrokenName(const std::string& path, FileOps& ops) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = path + ".broken-" + stamp;
    for (int i = 2; ops.KindOf(name) != FileOps::Kind::Missing; ++i) name = path + ".broken-" + stamp + "-" + std::to_string(i);
    return name;
}
