#pragma once
#include <cstddef>
#include <string>

// The file operations the preferences store is made of. Tests replace them
// to make a step fail, or to cut the power between two steps; each returns
// false (or -1) with errno set on failure.
class FileOps {
public:
    enum class Kind { Missing, File, Folder, Other };  // Other: a FIFO, a device, a socket

    virtual ~FileOps() = default;
    virtual Kind KindOf(const std::string& path);  // through symbolic links
    virtual bool ReadAll(const std::string& path, std::string& out);
    // A new file made exclusively, never through a link: an entry already at
    // `path` (a file, a link) is removed first. -1 on failure.
    virtual int OpenForWrite(const std::string& path);
    virtual bool Write(int fd, const char* data, size_t size);
    virtual bool Flush(int fd);  // to the disk, not just the kernel
    virtual bool Close(int fd);
    virtual bool Rename(const std::string& from, const std::string& to);
    virtual bool Remove(const std::string& path);
    // The folder's entries reach lasting storage: the disk on the desktop,
    // IndexedDB in the browser (FileOpsSync.cpp, FileOpsSync.web.cpp).
    virtual bool SyncDirectory(const std::string& dir);
    virtual bool MakeFolders(const std::string& dir);
    // Where a save of `path` lands: the file its symbolic links lead to, else `path`.
    virtual std::string WriteTarget(const std::string& path);
    // An exclusive lock on `path` (made if need be), held until ReleaseLock
    // or the end of the process: -1 when another process holds it
    // (errno EWOULDBLOCK) or it cannot be made.
    virtual int TryLock(const std::string& path);
    virtual void ReleaseLock(int fd);

    static FileOps& System();
};
