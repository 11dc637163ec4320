// Host-shell state and operations shared by every back-end: the
// KeyEventQueue, RunState, the counters, the run loop and the pump's common
// part. Only the platform part (block for the next event, timers, repaint)
// differs between the desktop and the headless host; see platform.h.
//
// Window procedures and script steps run nested inside PumpHostEvents. They
// may touch the queue, RunState, the counters and the movie state, never the
// firmware or the LcdSurface.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include "../../firmware/lcd_backend.h"
#include "../../firmware/firmware.h"   // StateCopyOp

struct KeyEventQueueRing {
    std::array<uint32_t, 256> slots;
    int32_t head;   // slot written last
    int32_t tail;   // slot read last
};
extern KeyEventQueueRing KeyEventQueue;

enum RunStateValue : int32_t { RunOff = 0, RunRunning = 1, RunStopping = 2, RunRestarting = 3 };
extern int32_t RunState;

extern bool RepaintPending;
extern int32_t ShownPage;      // -1 black, 0 the surface
extern uint32_t TickCount;     // 10-ms units, advanced on the timeline (host_clock.h)
extern uint32_t RtcSeconds;
extern bool DelayElapsed;
// Counts the host events the firmware may be waiting for: keys, seconds, the
// tick that ends its wait, the delay timer. A back-end's wait returns only
// once it has moved.
extern uint64_t HostEventCount;
// Every code put into the queue (a back-end that keeps the memory image
// looks again after one).
extern uint64_t KeyEventsPut;

void PutKeyEvent(uint32_t code);
void PumpHostEvents();

// Tools watching a run (the monkey): every code put, as the movie recorder
// sees it; and a count of the firmware's looks for a key (GetKeyEvent, and
// each of its waits on an empty queue, KeyEventPending), which GetTicks and
// DelayMs do not move.
extern void (*PutKeyEventTap)(uint32_t code);
extern uint64_t KeyLookCount;

// The run loop of the instrument: power on with POWER, power off, restart.
// Never returns; a back-end ends it from inside the pump.
[[noreturn]] void RunLoop();
// The run loop entered where an earlier run kept its state (HostCopyState,
// FirmwareCopyState) inside the power-on entry: entry is the rest of that
// entry, after which the loop goes on as usual.
[[noreturn]] void RunLoopResumed(void (*entry)());

// What the run loop powers on: FirmwarePowerOn, or a stand-in a test puts
// there to watch the power cycle.
extern void (*RunLoopPowerOn)();

// True between the run loop's power-on call and its return: the firmware's
// state is in use and must not be replaced under it.
bool FirmwareRunning();

// Timer 1 (every 1000 ms); the 50-ms ticks are the timeline's (host_clock.h).
void OnSecondTimer();

// The delay timer's callback.
void OnDelayElapsed();

// Puts the host state back as at program start (a new program run).
void HostResetForNewRun();
// Keeps a copy of the host state the reset resets (the LCD, the movie and
// the memory image included), or puts it back.
void HostCopyState(StateCopyOp op);

// The LcdSurface cells (a ColourIndex 0..15 each) and their RGB mirror
// (0xffRRGGBB), row-major, kept by the back-end operations of the second
// seam.
extern std::array<uint8_t, LcdWidth * LcdHeight> LcdCells;
extern std::array<uint32_t, LcdWidth * LcdHeight> LcdRgb;
extern std::array<uint32_t, 16> LcdPaletteRgb;   // as red + 256 green + 65536 blue
// Counts changes of the mirror, so a back-end can tell whether a pixel changed.
extern uint64_t LcdChangeCount;
// Back-end calls refused for a position off the LCD, a colour above 15 or a
// page other than 0: the primitives clip before calling, so any is a fault.
extern uint64_t LcdRefusedCount;
void LcdResetForNewRun();
void LcdCopyState(StateCopyOp op);

// A rectangle of cells, corners inclusive; empty when x1 > x2.
struct LcdRect {
    int32_t x1, y1, x2, y2;
    bool Empty() const { return x1 > x2 || y1 > y2; }
    bool operator==(const LcdRect&) const = default;
};
constexpr LcdRect LcdNoRect = {LcdWidth, LcdHeight, -1, -1};
// The smallest rectangle around every cell that differs from what it held
// at the last call, which starts the next one from the cells as they are: a
// cell changed and changed back in between is not in it, and a call after
// drawing that changed nothing on balance looks at no cell. A back-end that
// paints a window takes it before each repaint.
LcdRect LcdTakeChanges();
// The next take answers the whole screen (a window that shows nothing yet).
void LcdForgetTaken();
// A cell as a window back-end shows it: the ColourIndex in the top byte, the
// mirror's colour below, so that a cell changed to another index of the same
// colour still counts as changed.
inline uint32_t LcdShownValue(size_t i) { return uint32_t{LcdCells[i]} << 24 | (LcdRgb[i] & 0xffffff); }
