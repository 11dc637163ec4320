// The timeline's timers: the second, the tick and the end of the firmware's
// wait.
#include "host_clock.h"
#include "host.h"
#include "attract.h"
#include "movie.h"
#include "platform.h"
#include "../../firmware/host_ops.h"
#include <algorithm>

HostClockState HostClock;
bool HostClockEveryTick = false;

static ModuleState<HostClock> HostClockModule;

void HostClockResetForNewRun() { HostClockModule.Reset(); }
void HostClockCopyState(StateCopyOp op) { HostClockModule.Copy(op); }

uint64_t HostClockTickAtOrAfter(uint64_t ms) {
    if (ms <= HostClock.nextTickAt) return HostClock.nextTickAt;
    return HostClock.nextTickAt + (ms - HostClock.nextTickAt + HostTickMs - 1) / HostTickMs * HostTickMs;
}

void HostClockWaitTicks(uint32_t ticks) {
    if (HostClockEveryTick) ticks = 0;
    if (ticks == NoTickWake) {
        HostClock.wakeAt = HostNever;
        return;
    }
    const uint64_t steps = std::max<uint64_t>(1, (uint64_t{ticks} + TicksPerTick - 1) / TicksPerTick);
    HostClock.wakeAt = HostClock.nextTickAt + (steps - 1) * HostTickMs;
}

static void RunTick() {
    const uint64_t at = HostClock.nextTickAt;
    HostClock.nextTickAt += HostTickMs;
    PlatformBeforeTick();
    TickCount += TicksPerTick;
    if (at >= HostClock.wakeAt) {
        HostClock.wakeAt = HostNever;
        ++HostEventCount;
    }
    MoviePlayerStep();
    AttractTick();
    PlatformAfterTick();
}

static void RunUntil(uint64_t ms, bool inclusive) {
    for (;;) {
        const uint64_t next = std::min(HostClock.nextTickAt, HostClock.nextSecondAt);
        if (inclusive ? next > ms : next >= ms) break;
        HostClock.nowMs = std::max(HostClock.nowMs, next);
        if (HostClock.nextSecondAt == next) {
            HostClock.nextSecondAt += HostSecondMs;
            OnSecondTimer();
        }
        if (HostClock.nextTickAt == next) RunTick();
    }
    HostClock.nowMs = std::max(HostClock.nowMs, ms);
}

void HostClockRunTo(uint64_t ms) { RunUntil(ms, true); }
void HostClockRunBefore(uint64_t ms) { RunUntil(ms, false); }

uint64_t HostClockNextDue() {
    uint64_t t = std::min({HostClock.wakeAt, HostClock.nextSecondAt, PlatformTickDueAt()});
    for (uint32_t ticks : {MovieTicksUntilDue(), AttractTicksUntilDue()})
        if (ticks != 0) t = std::min(t, HostClock.nextTickAt + (uint64_t{ticks} - 1) * HostTickMs);
    return t;
}
