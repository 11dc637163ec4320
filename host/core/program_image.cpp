// The program's memory image: lock, start check, write-back, backup.
#include "program_image.h"
#include "atomic_file.h"
#include "../../firmware/retained_state.h"
#include <cerrno>
#include <cstring>

namespace {

// The image held; MemoryImagePath names it as well, but a new headless
// program run clears that one.
std::string HeldPath;
FileLock HeldLock;
bool ReadOnly = false;
std::string ReadOnlyWhy;
std::vector<uint8_t> InStep;   // the retained memory as the file holds it; empty: unknown

// The retained memory as it lies in memory, to tell whether it changed
// since the file was written (not the image's encoding).
std::vector<uint8_t> RawMemory() {
    std::vector<uint8_t> raw(RetainedStateBytes());
    KeepRetainedState(raw);
    return raw;
}

}  // namespace

std::string ImageBackupPath(const std::string& path) { return FollowLinks(path) + ".bak"; }

bool PowerOnCheckRepairs(std::span<const uint8_t> body) {
    const std::vector<uint8_t> saved = RawMemory();
    ApplyMemoryImageBody(body);
    const bool repairs = RepairRetainedStateAsPowerOn();
    PutBackRetainedState(saved);
    return repairs;
}

ProgramImageOpening OpenProgramImage(const std::string& path, bool mayBeReadOnly) {
    ProgramImageOpening o;
    if (path.empty()) {
        o.read = MemoryImageRead::Refused;
        o.error = "the memory image needs a file name";
        return o;
    }
    auto readOnlyOr = [&](const std::string& why) {
        if (!mayBeReadOnly) {
            o.read = MemoryImageRead::Refused;
            o.error = why;
            return false;
        }
        o.readOnly = true;
        o.readOnlyWhy = why;
        return true;
    };
    std::string text;
    switch (LockFile(path, o.lock, text)) {
    case LockResult::Taken: break;
    case LockResult::Held:
        if (!readOnlyOr("memory image '" + path + "' is in use by " + text)) return o;
        break;
    case LockResult::Failed:
        // A folder that takes no lock file takes no new image either.
        if (!readOnlyOr("cannot write memory image '" + path + "': " + text)) return o;
        break;
    }
    o.read = ReadMemoryImageFile(path, &o.body, &o.error);
    if (o.read == MemoryImageRead::Refused) {
        UnlockFile(o.lock);
        return o;
    }
    // The image is replaced through a new file beside it at the end: what
    // would stop that is found now, not after the run.
    std::string error;
    if (!o.readOnly && !CheckFileWritable(path.c_str(), &error) &&
        !readOnlyOr("cannot write memory image '" + path + "': " + error)) {
        UnlockFile(o.lock);
        return o;
    }
    if (o.readOnly) UnlockFile(o.lock);
    if (o.read == MemoryImageRead::Loaded && !o.readOnly && PowerOnCheckRepairs(o.body)) {
        std::vector<unsigned char> bytes;
        o.backupPath = ImageBackupPath(path);
        if (!ReadRegularFile(path.c_str(), bytes, size_t{1} << 30) ||
            !WriteFileAtomically(o.backupPath.c_str(), bytes.data(), bytes.size(), &error)) {
            if (error.empty()) error = std::strerror(errno);
            o.read = MemoryImageRead::Refused;
            o.error = "memory image '" + path + "' needs a repair, but no backup can be kept: " + error;
            o.backupPath.clear();
            UnlockFile(o.lock);
        }
    }
    return o;
}

void HoldProgramImage(const std::string& path, ProgramImageOpening& opening) {
    ReleaseProgramImage();
    HeldPath = path;
    MemoryImagePath = path;
    HeldLock = opening.lock;
    opening.lock = {};
    ReadOnly = opening.readOnly;
    ReadOnlyWhy = opening.readOnlyWhy;
    NoteProgramImageInStep();
}

void ReleaseProgramImage() {
    UnlockFile(HeldLock);
    HeldPath.clear();
    MemoryImagePath.clear();
    ReadOnly = false;
    ReadOnlyWhy.clear();
    InStep.clear();
}

const std::string& ProgramImagePath() { return HeldPath; }
bool ProgramImageReadOnly() { return ReadOnly; }
const std::string& ProgramImageReadOnlyWhy() { return ReadOnlyWhy; }

void NoteProgramImageInStep() { InStep = RawMemory(); }

bool WriteProgramImage(std::string* error) {
    // While a change waits for the firmware to return, the memory is not yet
    // the image's: it would be written over the image it is to be loaded from.
    if (HeldPath.empty() || ReadOnly || MemoryChangePending()) return true;
    std::vector<uint8_t> now = RawMemory();
    if (!WriteMemoryImageFile(HeldPath, error)) return false;
    InStep = std::move(now);
    return true;
}

bool WriteProgramImageIfChanged(std::string* error) {
    if (HeldPath.empty() || ReadOnly || MemoryChangePending()) return true;
    if (!InStep.empty() && RawMemory() == InStep) return true;
    return WriteProgramImage(error);
}
