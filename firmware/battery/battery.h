// The battery manager: the level in the status line, the power-on battery
// check and the BATTERY MANAGER screens with fast charging, regeneration and
// initialization, over the charger of charger.h.
#pragma once
#include "../state_copy.h"
#include <cstdint>

void BatteryLevelText();
void PowerOnBatteryCheck();
void BatteryManagerScreen();
void WaitForMains();
void FastChargingScreen();
void RegenerationScreen();
void InitializationScreen();
void RegenerationPrompt();
// Waits up to ms, cut to whole tenths of a second, stopping early when a key
// is pending (the key stays in the queue).
void WaitForKey(uint32_t ms);

// Row y of a battery screen line at position t (tenths of a line from 20).
int32_t BatteryRowY(int32_t t);

extern uint8_t BatteryKey;

// The menu operation (BATTERY MANAGER item and action record).
int32_t BatteryManagerOperation(uint32_t textId);

void BatteryResetForNewRun();
void BatteryCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
