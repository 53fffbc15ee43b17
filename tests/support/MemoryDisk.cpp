/*
 * Two states of the disk are kept: m_now, which the program reads, and m_durable, which has surely
 * survived. Each change is applied to m_now and queued in m_pending. Flush moves one file's writes
 * from the queue to m_durable, and SyncDirectory moves the name changes. PowerCuts replays choices
 * of the remaining queue onto copies of m_durable, so Apply must cope with operations that arrive
 * without, or before, the ones they followed.
 */
#include "support/MemoryDisk.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <set>

// The files start in both states with nothing pending, so a power cut before the first change
// leaves exactly this image.
MemoryDisk::MemoryDisk(const Image& image) {
    for (const auto& [name, contents] : image) {
        const int inode = m_nextInode++;
        m_durable.names[name] = inode;
        m_durable.data[inode] = contents;
    }
    m_now = m_durable;
}

FileOps::Kind MemoryDisk::KindOf(const std::string& path) { return m_now.names.count(path) ? Kind::File : Kind::Missing; }

bool MemoryDisk::ReadAll(const std::string& path, std::string& out) {
    auto it = m_now.names.find(path);
    if (it == m_now.names.end()) {
        errno = ENOENT;
        return false;
    }
    out = m_now.data[it->second];
    return true;
}

int MemoryDisk::OpenForWrite(const std::string& path) {
    // As the system's: a name already there is unlinked and made afresh.
    if (m_now.names.count(path)) {
        const Op unlink{Op::Unlink, path, {}, 0, 0, {}};
        Apply(unlink, m_now);
        m_pending.push_back(unlink);
    }
    // The new file gets its own inode, so the old contents stay intact under the old one and a
    // power cut can still bring them back until the folder is synced.
    const Op op{Op::Create, path, {}, m_nextInode++, 0, {}};
    Apply(op, m_now);
    m_pending.push_back(op);
    const int fd = m_nextFd++;
    m_fds[fd] = op.inode;
    // Called once the operation is queued, so a callback that asks for PowerCuts sees this step
    // among the pending ones.
    Step("create");
    return fd;
}

bool MemoryDisk::Write(int fd, const char* data, size_t size) {
    auto it = m_fds.find(fd);
    if (it == m_fds.end()) {
        errno = EBADF;
        return false;
    }
    // The offset is the file's present size, so writes append. Keeping it lets a later write land
    // alone: after "ab" and "cd", landing only the second gives two zero bytes and then "cd".
    const Op op{Op::Write, {}, {}, it->second, m_now.data[it->second].size(), std::string(data, size)};
    Apply(op, m_now);
    m_pending.push_back(op);
    Step("write");
    return true;
}

bool MemoryDisk::Flush(int fd) {
    auto it = m_fds.find(fd);
    if (it == m_fds.end()) {
        errno = EBADF;
        return false;
    }
    if (!ignoresSync) {
        const int inode = it->second;
        std::vector<Op> rest;
        // Only this file's writes become durable. Its creation or rename stays queued in its old
        // order, so flushed data may still have no name after a cut.
        for (const Op& op : m_pending) {
            if (op.IsData() && op.inode == inode) Apply(op, m_durable);
            else rest.push_back(op);
        }
        m_pending = std::move(rest);
    }
    Step("flush");
    return true;
}

bool MemoryDisk::Close(int fd) {
    if (!m_fds.erase(fd)) {
        errno = EBADF;
        return false;
    }
    Step("close");
    return true;
}

bool MemoryDisk::Rename(const std::string& from, const std::string& to) {
    if (!m_now.names.count(from)) {
        errno = ENOENT;
        return false;
    }
    const Op op{Op::Rename, from, to, 0, 0, {}};
    Apply(op, m_now);
    m_pending.push_back(op);
    Step("rename");
    return true;
}

bool MemoryDisk::Remove(const std::string& path) {
    if (!m_now.names.count(path)) {
        errno = ENOENT;
        return false;
    }
    const Op op{Op::Unlink, path, {}, 0, 0, {}};
    Apply(op, m_now);
    m_pending.push_back(op);
    Step("remove");
    return true;
}

bool MemoryDisk::SyncDirectory(const std::string&) {
    if (!ignoresSync) {
        std::vector<Op> rest;
        for (const Op& op : m_pending) {
            // Names can become durable ahead of their data: a file created and written but not
            // flushed may be found empty after a cut.
            if (!op.IsData()) Apply(op, m_durable);
            else rest.push_back(op);
        }
        m_pending = std::move(rest);
    }
    Step("sync folder");
    return true;
}

void MemoryDisk::Apply(const Op& op, State& s) {
    switch (op.kind) {
        case Op::Create:
            s.names[op.name] = op.inode;
            // try_emplace keeps data that is already there, since a write can reach this state
            // before its file's creation, through Flush or a reordered replay.
            s.data.try_emplace(op.inode);
            break;
        case Op::Write: {
            std::string& d = s.data[op.inode];
            if (d.size() < op.offset + op.bytes.size()) d.resize(op.offset + op.bytes.size(), '\0');
            std::copy(op.bytes.begin(), op.bytes.end(), d.begin() + static_cast<long>(op.offset));
            break;
        }
        case Op::Rename: {
            auto it = s.names.find(op.name);
            if (it == s.names.end()) break;  // its creation never landed
            const int inode = it->second;
            s.names.erase(it);
            // Replaces an existing target. The replaced inode's data stays in the state, but
            // ImageOf goes by names and no longer shows it.
            s.names[op.to] = inode;
            break;
        }
        case Op::Unlink: s.names.erase(op.name); break;
    }
}

MemoryDisk::Image MemoryDisk::ImageOf(const State& s) {
    Image image;
    for (const auto& [name, inode] : s.names) {
        auto it = s.data.find(inode);
        image[name] = it == s.data.end() ? std::string() : it->second;
    }
    return image;
}

MemoryDisk::Image MemoryDisk::Now() const { return ImageOf(m_now); }

std::vector<MemoryDisk::Image> MemoryDisk::PowerCuts() const {
    // Many orders and tears end in the same disk; the set keeps one of each.
    std::set<Image> seen;
    const size_t n = m_pending.size();
    // One bit per pending operation, so the count must stay below the width of unsigned. The work
    // grows steeply: three pending writes, all chosen, take 6 orders times 64 tears.
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        std::vector<size_t> chosen;
        for (size_t i = 0; i < n; ++i)
            if (mask & (1u << i)) chosen.push_back(i);
        // Each write lands whole, as its first half, as its first byte, or as zeros of its length.
        size_t writes = 0;
        for (size_t i : chosen) writes += m_pending[i].kind == Op::Write;
        size_t tears = 1;
        for (size_t w = 0; w < writes; ++w) tears *= 4;
        // next_permutation visits all orders only when it starts from the ascending one. With
        // nothing chosen the body still runs once and yields the durable disk itself.
        std::sort(chosen.begin(), chosen.end());
        do {
            for (size_t tear = 0; tear < tears; ++tear) {
                State s = m_durable;
                // Read as a base 4 number, with one digit for each chosen write. With two writes,
                // tear 6 gives 6 % 4 = 2, the first byte of the first, then 6 / 4 = 1, half of the
                // second.
                size_t t = tear;
                for (size_t i : chosen) {
                    Op op = m_pending[i];
                    if (op.kind == Op::Write) {
                        switch (t % 4) {
                            case 0: break;
                            case 1: op.bytes.resize(op.bytes.size() / 2); break;
                            case 2: op.bytes.resize(std::min<size_t>(1, op.bytes.size())); break;
                            case 3: op.bytes.assign(op.bytes.size(), '\0'); break;
                        }
                        t /= 4;
                    }
                    Apply(op, s);
                }
                seen.insert(ImageOf(s));
            }
        } while (std::next_permutation(chosen.begin(), chosen.end()));
    }
    return {seen.begin(), seen.end()};
}
