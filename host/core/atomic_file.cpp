// Whole-or-nothing output files (POSIX: open, write, fsync, rename).
#include "atomic_file.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static std::atomic<unsigned> TemporaryCounter{0};

static void SetError(std::string* error, const char* path, std::string_view what, int err) {
    if (!error) return;
    *error = "cannot write '";
    *error += path;
    *error += "': ";
    *error += what;
    if (err != 0) {
        *error += ": ";
        *error += std::strerror(err);
    }
}

// "dir/.name.tmp<pid>-<n>": hidden, in the target's folder so that the rename
// stays on one filesystem.
static std::string TemporaryName(std::string_view path, unsigned n) {
    size_t slash = path.rfind('/');
    std::string_view dir = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string name(dir);
    name += '.';
    name += base;
    name += ".tmp" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(n);
    return name;
}

static bool WriteAll(int fd, const void* data, size_t size, int* err) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is made durable by flushing the folder; a folder that
// cannot be opened or flushed does not make the write fail.
static std::string FolderOf(std::string_view path);

static void FlushFolder(std::string_view path) {
    std::string dir = FolderOf(path);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

static std::string FolderOf(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string FollowLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0 || static_cast<size_t>(n) >= buf.size() - 1) return p;   // changed meanwhile: as it is
        std::string target(buf.data(), static_cast<size_t>(n));
        if (target[0] == '/') {
            p = target;
        } else {
            size_t slash = p.rfind('/');
            p = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + target;
        }
    }
    return p;
}

int OpenRegularFile(const char* path) {
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const char* path, std::vector<unsigned char>& bytes, size_t limit) {
    int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    bytes.clear();
    unsigned char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

// An absolute path of the file path names: links followed, its folder
// resolved when it exists.
static std::string Canonical(const std::string& path) {
    std::string p = FollowLinks(path);
    size_t slash = p.rfind('/');
    std::string dir = FolderOf(p), base = slash == std::string::npos ? p : p.substr(slash + 1);
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return p;
    std::string out = real;
    std::free(real);
    return (out == "/" ? "" : out) + "/" + base;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa{}, sb{};
    bool ea = ::stat(a.c_str(), &sa) == 0, eb = ::stat(b.c_str(), &sb) == 0;
    if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb) return false;
    return Canonical(a) == Canonical(b);
}

// The checks of the target (links followed) that need no write; *st is its
// stat when it exists.
static bool CheckTarget(const char* path, const std::string& target, struct stat* st, bool* exists, std::string* error) {
    if (!path || !*path) {
        SetError(error, "", "empty file name", 0);
        return false;
    }
    if (std::string_view(path).back() == '/' || target.empty() || target.back() == '/') {
        SetError(error, path, "not a file name", 0);
        return false;
    }
    *exists = ::stat(target.c_str(), st) == 0;
    if (*exists && S_ISDIR(st->st_mode)) {
        SetError(error, path, "is a folder", 0);
        return false;
    }
    // A device or a FIFO is never replaced by a file of ours.
    if (*exists && !S_ISREG(st->st_mode)) {
        SetError(error, path, "not a regular file", 0);
        return false;
    }
    if (!*exists) return true;
    // A new file in place of one with several names would leave the other
    // names with the old contents.
    if (st->st_nlink > 1) {
        SetError(error, path,
                 "it has " + std::to_string(st->st_nlink) +
                     " hard links, and a new file would leave the other names with the old one",
                 0);
        return false;
    }
    // Write-protected for everyone counts even for the superuser.
    if ((st->st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
        SetError(error, path, "it is read-only", 0);
        return false;
    }
    // In a sticky folder only the file's or the folder's owner may replace it.
    struct stat dir{};
    uid_t me = ::geteuid();
    if (::stat(FolderOf(target).c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && me != 0 && st->st_uid != me &&
        dir.st_uid != me) {
        SetError(error, path, "cannot replace it: it belongs to another user in a folder where only owners replace files", 0);
        return false;
    }
    return true;
}

// Creates a new temporary beside target (path as the user named it, for the
// message); -1 with *error set when the folder takes no file.
static int CreateTemporary(const char* path, const std::string& target, std::string& temp, std::string* error) {
    std::string_view p(target);
    temp = TemporaryName(p, TemporaryCounter.fetch_add(1));
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            SetError(error, path, "cannot create a file in its folder", errno);
            return -1;
        }
        // The name carries our process id and a count no other writer of
        // this process used, so it was left by an earlier process that
        // crashed: remove it and try the name again, or take the next one.
        if (::unlink(temp.c_str()) != 0) temp = TemporaryName(p, TemporaryCounter.fetch_add(1));
    }
    SetError(error, path, "no free temporary name", EEXIST);
    return -1;
}

bool CheckFileWritable(const char* path, std::string* error) {
    struct stat st{};
    bool exists = false;
    const std::string target = path ? FollowLinks(path) : std::string();
    if (!CheckTarget(path, target, &st, &exists, error)) return false;
    std::string temp;
    int fd = CreateTemporary(path, target, temp, error);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

bool WriteFileAtomically(const char* path, const void* data, size_t size, std::string* error) {
    struct stat st{};
    bool exists = false;
    const std::string target = path ? FollowLinks(path) : std::string();
    if (!CheckTarget(path, target, &st, &exists, error)) return false;
    std::string temp;
    int fd = CreateTemporary(path, target, temp, error);
    if (fd < 0) return false;

    // A file that is replaced keeps its permissions; a new one gets the umask's.
    if (exists && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    int err = 0;
    bool ok = WriteAll(fd, data, size, &err);
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        SetError(error, path, "cannot replace it", errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (!ok) {
        SetError(error, path, "write failed", err);
        ::unlink(temp.c_str());
        return false;
    }
    FlushFolder(target);
    // What earlier runs left when they were cut off in the middle of a write.
    RemoveStaleTemporaries(target.c_str());
    return true;
}

void RemoveStaleTemporaries(const char* path) {
    if (!path || !*path) return;
    std::string_view p(path);
    size_t slash = p.rfind('/');
    std::string dir = slash == std::string_view::npos ? "." : std::string(p.substr(0, slash == 0 ? 1 : slash));
    std::string prefix = "." + std::string(slash == std::string_view::npos ? p : p.substr(slash + 1)) + ".tmp";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        // The rest must be exactly "<pid>-<n>", as TemporaryName writes it.
        std::string_view rest = name.substr(prefix.size());
        size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789-") != std::string_view::npos || rest.find('-', dash + 1) != std::string_view::npos)
            continue;
        if (dash > 9) continue;
        long pid = std::stol(std::string(rest.substr(0, dash)));
        if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;   // still running, or not ours to judge
        std::string victim = (dir == "/" ? "" : dir) + "/" + std::string(name);
        ::unlink(victim.c_str());
    }
    ::closedir(d);
}
