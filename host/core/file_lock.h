// One program per file: an advisory lock (flock) on a hidden file beside the
// file that links lead to, ".NAME.lock", which also names its holder. The
// kernel lets go of a lock with its process, so a crash leaves none held; a
// clean release removes the lock file as well.
#pragma once
#include <string>

struct FileLock {
    int fd = -1;
    std::string lockPath;
};

// What the lock file says about its holder: this program's name, set by
// main ("zolmar-demo", "zolmar-headless").
extern const char* LockOwnerName;

enum class LockResult { Taken, Held, Failed };
// Taken: lock holds it. Held: another program (or another lock of this
// one) holds it, and text names it ("zolmar-demo (process 123)"). Failed:
// no lock file can be made there, text says why.
LockResult LockFile(const std::string& path, FileLock& lock, std::string& text);
void UnlockFile(FileLock& lock);
