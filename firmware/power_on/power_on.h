// The power-on sequence's own pieces (FirmwarePowerOn is in firmware.h).
#pragma once

// Sets LANGUAGE from the PC's locale, only the first time in a program run.
void ApplyPcLanguage();

void PowerOnResetForNewRun();

// Points the lower layers' hooks at the higher layers: ClearScreen at the
// keypad's bottom and status lines, the status line at the battery level.
void InstallLayerHooks();
