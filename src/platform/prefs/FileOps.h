#pragma once
#include <cstddef>
#include <string>

// The file operations a durable save is made of. Tests replace them to make
// a step fail; each returns false (with errno set) on failure.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int OpenForWrite(const std::string& path);  // -1 on failure
    virtual bool Write(int fd, const char* data, size_t size);
    virtual bool Flush(int fd);  // to the disk, not just the kernel
    virtual bool Close(int fd);
    virtual bool Rename(const std::string& from, const std::string& to);
    // The folder's entries reach lasting storage: the disk on the desktop,
    // IndexedDB in the browser (FileOpsSync.cpp, FileOpsSync.web.cpp).
    virtual bool SyncDirectory(const std::string& dir);

    static FileOps& System();
};
