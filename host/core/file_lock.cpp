// Lock files beside the files they guard.
#include "file_lock.h"
#include "atomic_file.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const char* LockOwnerName = "zolmar";

static std::string LockPathFor(const std::string& path) {
    const std::string target = FollowLinks(path);
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return "." + target + ".lock";
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".lock";
}

// The holder as its lock file names it, printable characters only.
static std::string HolderOf(int fd) {
    char buf[160] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string text;
    for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i)
        text += (buf[i] >= 0x20 && buf[i] < 0x7f) ? buf[i] : '?';
    return text.empty() ? "another program" : text;
}

LockResult LockFile(const std::string& path, FileLock& lock, std::string& text) {
    const std::string lockPath = LockPathFor(path);
    // A holder that lets go removes the file: a lock taken on the removed
    // file guards nothing, so the name is opened again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            text = "cannot make the lock file '" + lockPath + "': " + std::strerror(errno);
            return LockResult::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            if (e == EWOULDBLOCK) {
                text = HolderOf(fd);
                ::close(fd);
                return LockResult::Held;
            }
            ::close(fd);
            text = "cannot lock '" + lockPath + "': " + std::strerror(e);
            return LockResult::Failed;
        }
        struct stat mine{}, named{};
        if (::fstat(fd, &mine) != 0 || ::stat(lockPath.c_str(), &named) != 0 || mine.st_dev != named.st_dev ||
            mine.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        const std::string holder = std::string(LockOwnerName) + " (process " + std::to_string(getpid()) + ")\n";
        if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, holder.data(), holder.size(), 0);
        UnlockFile(lock);
        lock = {fd, lockPath};
        return LockResult::Taken;
    }
    text = "cannot lock '" + lockPath + "': it keeps being replaced";
    return LockResult::Failed;
}

void UnlockFile(FileLock& lock) {
    if (lock.fd < 0) return;
    ::unlink(lock.lockPath.c_str());   // while still held: nobody holds the name meanwhile
    ::close(lock.fd);
    lock = {};
}
