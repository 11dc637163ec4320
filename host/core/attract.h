// Attract mode for a stand nobody minds: after AttractSeconds without input
// the movie (MovieFilePath) plays in its endless loop; a visitor's first key
// or click stops it, goes no further, and the instrument starts afresh,
// switched on, for the visitor; after the same time without input the loop
// starts again from the beginning.
//
// Time is the host's 50-ms tick (host_clock.h), so the headless host runs it
// on its virtual clock. What counts as input is the back-end's to say: it
// calls AttractInput for every key press and mouse click, before handling
// it; the movie's own keys are not input.
#pragma once
#include <cstdint>
#include "../../firmware/firmware.h"   // StateCopyOp

constexpr uint32_t AttractDefaultSeconds = 60;
constexpr uint32_t AttractMinSeconds = 10;
constexpr uint32_t AttractMaxSeconds = 3600;

extern bool AttractEnabled;
extern uint32_t AttractSeconds;   // AttractMinSeconds..AttractMaxSeconds
extern uint32_t AttractIdleTicks;   // ticks since the last input

// Turns attract mode on or off; the idle time starts again either way.
void AttractSet(bool enabled, uint32_t seconds);

// A visitor's key press or click. True when it stopped the loop: the input
// is then used up and must not reach the panel.
bool AttractInput();

// One 50-ms tick, after the movie's step.
void AttractTick();
// In how many ticks AttractTick starts the loop (1: the next); 0 when it
// waits for nothing (off, or a movie plays or records).
uint32_t AttractTicksUntilDue();

void AttractResetForNewRun();
void AttractCopyState(StateCopyOp op);
