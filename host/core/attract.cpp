// Attract mode: the idle count, the loop's start and the hand-over.
#include "attract.h"
#include "host.h"
#include "movie.h"
#include "platform.h"
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool AttractEnabled = false;
uint32_t AttractSeconds = AttractDefaultSeconds;
uint32_t AttractIdleTicks = 0;

void AttractSet(bool enabled, uint32_t seconds) {
    AttractEnabled = enabled;
    AttractSeconds = std::clamp(seconds, AttractMinSeconds, AttractMaxSeconds);
    AttractIdleTicks = 0;
}

bool AttractInput() {
    AttractIdleTicks = 0;
    if (!AttractEnabled || MovieState != MoviePlaying) return false;
    MovieState = MovieIdle;
    MovieTick = 0;
    PlatformMovieStateChanged();
    // Switched on afresh: from off the POWER switches it on; while the
    // firmware runs (or unwinds from the movie's own switch-off) it unwinds
    // and the run loop powers it on again without waiting for POWER.
    const bool inside = FirmwareRunning();
    PutKeyEvent(0);
    if (inside) RunState = RunRestarting;
    return true;
}

// The movie can be read now: a regular file, opened without blocking. A
// stand shows no message box for a movie gone missing; the loop is tried
// again after the next idle time.
static bool MovieReadable() {
    int fd = ::open(MovieFilePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

void AttractTick() {
    if (AttractIdleTicks < UINT32_MAX) ++AttractIdleTicks;
    if (!AttractEnabled || MovieState != MovieIdle) return;
    if (AttractIdleTicks < AttractSeconds * MovieTicksPerSecond) return;
    AttractIdleTicks = 0;
    if (!MovieReadable()) return;
    // As Play does: a running instrument is switched off, the loop starts
    // from its first record.
    if (RunState == RunRunning) PutKeyEvent(0);
    MovieStartPlayback();
}

uint32_t AttractTicksUntilDue() {
    if (!AttractEnabled || MovieState != MovieIdle) return 0;
    const uint32_t due = AttractSeconds * MovieTicksPerSecond;
    return AttractIdleTicks >= due ? 1 : due - AttractIdleTicks;
}

void AttractResetForNewRun() {
    AttractEnabled = false;
    AttractSeconds = AttractDefaultSeconds;
    AttractIdleTicks = 0;
}

void AttractCopyState(StateCopyOp op) { CopyState<AttractEnabled, AttractSeconds, AttractIdleTicks>(op); }
