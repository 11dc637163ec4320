// What the host calls in the firmware. Nothing else crosses from the host
// shell into the instrument.
#pragma once

// The instrument's power-on entry; returns when the instrument switches off.
void FirmwarePowerOn();

// Called once by the run loop before the first power-on: the instrument
// clock starts from the PC's local time.
void SetClockFromPc();

// Puts every firmware global back to its state at program start, as a new
// program run would find it. The run loop never calls it; tests and the
// headless tool do, so that each run starts fresh.
void FirmwareResetForNewRun();
