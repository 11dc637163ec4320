// The host's timeline: milliseconds since program start on the back-end's
// clock (virtual in the headless host, the monotonic clock on the desktop,
// the browser's in the page). The 1-s and 50-ms timers of the instrument fall
// on it at fixed points, every second and every 50 ms from the start, and
// RtcSeconds, TickCount and MovieTick advance there exactly as those two
// timers would advance them.
//
// Nothing wakes for a tick that nobody waits for: a tick ends the firmware's
// wait only when the firmware said it waits for it (KeyLookMayWait) or left
// the default (the next tick), when the movie has a record due or when the
// back-end wants it. Every other tick is counted as time passes (HostClockRunTo),
// so the counters hold the values the timers would give them at every moment
// the firmware can read them.
#pragma once
#include <cstdint>
#include "../../firmware/firmware.h"   // StateCopyOp

constexpr uint64_t HostNever = UINT64_MAX;
constexpr uint64_t HostTickMs = 50;       // timer 2
constexpr uint64_t HostSecondMs = 1000;   // timer 1

struct HostClockState {
    uint64_t nowMs = 0;
    uint64_t nextTickAt = HostTickMs;
    uint64_t nextSecondAt = HostSecondMs;
    // The tick that ends the firmware's current wait (HostNever: none does;
    // a key, a second or another host event ends it).
    uint64_t wakeAt = HostTickMs;
};
extern HostClockState HostClock;
// Every wait ends at the next tick, whatever the firmware said: the host as
// it was with a 50-ms timer that always woke it, for comparing with it.
extern bool HostClockEveryTick;

// Runs every second and tick on the timeline up to ms in time order (a
// second before a tick at the same moment) and moves now there; never back.
void HostClockRunTo(uint64_t ms);
// Runs what falls strictly before ms (the end of a headless run), then moves
// now to ms.
void HostClockRunBefore(uint64_t ms);

// When the host must next run the clock: the tick that ends the firmware's
// wait, the next second, the tick of the movie's next record, the tick at
// which attract mode starts its loop, the tick the back-end asks for
// (PlatformTickDueAt).
uint64_t HostClockNextDue();

// Sets the end of the firmware's wait to the tick at which TickCount will
// have advanced by ticks (at least the next one); NoTickWake: none.
void HostClockWaitTicks(uint32_t ticks);

// The moment of the first tick at or after ms.
uint64_t HostClockTickAtOrAfter(uint64_t ms);

void HostClockResetForNewRun();
void HostClockCopyState(StateCopyOp op);
