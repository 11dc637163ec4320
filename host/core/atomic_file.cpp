// Whole-or-nothing output files (POSIX: open, write, fsync, rename).
#include "atomic_file.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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
static void FlushFolder(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string_view::npos ? "." : std::string(path.substr(0, slash == 0 ? 1 : slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The checks of path that need no write; *st is its stat when it exists.
static bool CheckTarget(const char* path, struct stat* st, bool* exists, std::string* error) {
    if (!path || !*path) {
        SetError(error, "", "empty file name", 0);
        return false;
    }
    if (std::string_view(path).back() == '/') {
        SetError(error, path, "not a file name", 0);
        return false;
    }
    *exists = ::stat(path, st) == 0;
    if (*exists && S_ISDIR(st->st_mode)) {
        SetError(error, path, "is a folder", 0);
        return false;
    }
    // A device or a FIFO is never replaced by a file of ours.
    if (*exists && !S_ISREG(st->st_mode)) {
        SetError(error, path, "not a regular file", 0);
        return false;
    }
    return true;
}

// Creates a new temporary for path; -1 with *error set when the folder takes
// no file.
static int CreateTemporary(const char* path, std::string& temp, std::string* error) {
    std::string_view p(path);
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
    if (!CheckTarget(path, &st, &exists, error)) return false;
    std::string temp;
    int fd = CreateTemporary(path, temp, error);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

bool WriteFileAtomically(const char* path, const void* data, size_t size, std::string* error) {
    struct stat st{};
    bool exists = false;
    if (!CheckTarget(path, &st, &exists, error)) return false;
    std::string_view p(path);
    std::string temp;
    int fd = CreateTemporary(path, temp, error);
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
    if (ok && ::rename(temp.c_str(), path) != 0) {
        SetError(error, path, "cannot replace it", errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (!ok) {
        SetError(error, path, "write failed", err);
        ::unlink(temp.c_str());
        return false;
    }
    FlushFolder(p);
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
