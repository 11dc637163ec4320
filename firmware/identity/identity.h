// The instrument's identity, written into retained memory at every power-on,
// and the ABOUT screen that shows it.
#pragma once
#include "../state_copy.h"
#include <cstdint>

struct InstrumentIdentity {
    char serial[16];
    char internalId[8];
    char cpuCardNumber[8];
    char ifCardNumber[8];
    uint32_t calibrationDate;   // seconds of the instrument clock
};
extern InstrumentIdentity Identity;

extern const char* const DeviceType;       // "ZOLMAR"
extern const char* const SoftwareVersion;  // the project version, "4.10"
extern const char* const BootVersion;      // "1"

void LoadInstrumentIdentity();
void SetCalibrationDateNow();
void AboutScreen();
// The menu operation (STATUS & OPTIONS item and the ABOUT action record).
int32_t AboutOperation(uint32_t textId);

void IdentityResetForNewRun();
void IdentityCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
