// What the host calls in the firmware. Nothing else crosses from the host
// shell into the instrument: hosts include this header, host_ops.h (what
// the firmware calls in the host), lcd_backend.h (the screen), host_view.h
// (the screen's texts, the screen languages, a state check for random
// testing) and retained_state.h (the memory that survives a power cycle),
// and no other firmware header; the build checks it.
#pragma once

#include "state_copy.h"

// The instrument's power-on entry; returns when the instrument switches off.
// It is the power-on steps up to the main menu, then the main menu.
void FirmwarePowerOn();
void FirmwarePowerOnSteps();
// The main menu until the instrument switches off: what FirmwarePowerOn
// runs after its steps. A host that kept a copy of the state right after
// FirmwarePowerOnSteps (FirmwareCopyState) and put it back goes on here.
void FirmwareMainMenu();

// Called once by the run loop before the first power-on: the instrument
// clock starts from the PC's local time.
void SetClockFromPc();

// Puts every firmware global back to its state at program start, as a new
// program run would find it. The run loop never calls it; tests and the
// headless tool do, so that each run starts fresh.
void FirmwareResetForNewRun();

// Keeps a copy of every firmware global, or puts the copy back: a run can
// go on again from the kept moment, as often as needed.
void FirmwareCopyState(StateCopyOp op);
