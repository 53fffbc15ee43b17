#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/FileOps.h"

// A disk in memory, one folder, with a page cache in front of it: writes,
// creations and renames reach the disk only when synced, as fsync promises
// and no more. Flush makes one file's data durable; SyncDirectory makes the
// folder's names durable. What is not yet synced may land or not, in any
// order and, for writes, in part: PowerCuts lists every disk a power cut at
// this moment could leave.
class MemoryDisk : public FileOps {
public:
    using Image = std::map<std::string, std::string>;  // file name → contents, after a reboot

    MemoryDisk() = default;
    explicit MemoryDisk(const Image& image);  // a disk as a reboot finds it

    // A disk whose write cache acknowledges every sync and keeps it (a drive that ignores flushes).
    bool ignoresSync = false;
    // Called after each operation that changes the disk, with its name.
    std::function<void(const char* step)> onStep;

    Kind KindOf(const std::string& path) override;
    bool ReadAll(const std::string& path, std::string& out) override;
    int OpenForWrite(const std::string& path) override;
    bool Write(int fd, const char* data, size_t size) override;
    bool Flush(int fd) override;
    bool Close(int fd) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SyncDirectory(const std::string& dir) override;
    bool MakeFolders(const std::string&) override { return true; }
    std::string WriteTarget(const std::string& path) override { return path; }
    int TryLock(const std::string&) override { return 1000; }
    void ReleaseLock(int) override {}

    // Every distinct disk that a power cut now could leave: the synced state
    // with any subset of what is pending landed, in any order, each write
    // whole, cut short, or as zeros of its length (the size landed, not the data).
    std::vector<Image> PowerCuts() const;
    // What the running program sees.
    Image Now() const;
    size_t PendingCount() const { return m_pending.size(); }

private:
    struct State {
        std::map<std::string, int> names;  // file name → inode
        std::map<int, std::string> data;   // inode → contents
    };
    struct Op {
        enum Kind { Create, Write, Rename, Unlink } kind;
        std::string name, to;
        int inode = 0;
        size_t offset = 0;
        std::string bytes;
        bool IsData() const { return kind == Write; }
    };
    static void Apply(const Op& op, State& s);
    static Image ImageOf(const State& s);
    void Step(const char* name) {
        if (onStep) onStep(name);
    }

    State m_now;
    State m_durable;
    std::vector<Op> m_pending;
    std::map<int, int> m_fds;  // open file → inode
    int m_nextInode = 1;
    int m_nextFd = 3;
};
