// The change of memory a host asks for (an image opened, the memory
// cleared), made at once with the instrument off, else after a power cycle.
// Without zlib, so the web page has it too.
#include "memory_image.h"
#include "host.h"
#include <optional>

std::string MemoryImagePath;

namespace {

std::optional<std::vector<uint8_t>> PendingBody;   // empty vector: clear
bool ChangePending = false;

}  // namespace

void LoadMemoryWhenOff(std::vector<uint8_t> body) {
    if (!FirmwareRunning()) {
        ApplyMemoryImageBody(body);
        return;
    }
    PendingBody = std::move(body);
    if (!ChangePending) PutKeyEvent(0);
    ChangePending = true;
}

void ClearMemoryWhenOff() {
    if (!FirmwareRunning()) {
        ClearRetainedState();
        return;
    }
    PendingBody.reset();
    if (!ChangePending) PutKeyEvent(0);
    ChangePending = true;
}

bool ApplyPendingMemoryChange() {
    if (!ChangePending) return false;
    if (PendingBody)
        ApplyMemoryImageBody(*PendingBody);
    else
        ClearRetainedState();
    PendingBody.reset();
    ChangePending = false;
    return true;
}

bool MemoryChangePending() { return ChangePending; }

static ModuleState<MemoryImagePath, PendingBody, ChangePending> MemoryImageState;

void MemoryImageResetForNewRun() { MemoryImageState.Reset(); }
void MemoryImageCopyState(StateCopyOp op) { MemoryImageState.Copy(op); }
