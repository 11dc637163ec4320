// The power-on sequence's own pieces (FirmwarePowerOn is in firmware.h).
#pragma once
#include "../state_copy.h"

// Sets LANGUAGE from the PC's locale, only the first time in a program run.
void ApplyPcLanguage();
// The parameter store was taken over already set up (a memory image): its
// LANGUAGE is the user's choice, which the PC's locale does not override in
// this program run.
void KeepLanguageOfThisRun();

void PowerOnResetForNewRun();
void PowerOnCopyState(StateCopyOp op);   // keeps or puts back what the reset resets

// Points the lower layers' hooks at the higher layers: ClearScreen at the
// keypad's bottom and status lines, the status line at the battery level.
void InstallLayerHooks();
