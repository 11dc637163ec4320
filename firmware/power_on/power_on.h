// The power-on sequence's own pieces (FirmwarePowerOn is in firmware.h).
#pragma once

// Sets LANGUAGE from the PC's locale, only the first time in a program run.
void ApplyPcLanguage();

void PowerOnResetForNewRun();
