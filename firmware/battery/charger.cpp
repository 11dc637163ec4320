/*
 * Stands in for the charger hardware: the read functions copy fields of ChargerSimulation into the
 * globals the battery screens use, and the command functions record the last code sent.
 */
#include "charger.h"

SimulatedCharger ChargerSimulation = DefaultChargerSimulation;
uint8_t BatteryStatusNow = 0;
uint8_t BatteryStatusReported = 0;
uint32_t BatteryLevel = 0;
uint32_t LevelFullScale = 100;
std::array<uint8_t, 5> ChargerVersion{};
bool DischargeDone = false;

static ModuleState<ChargerSimulation, BatteryStatusNow, BatteryStatusReported, BatteryLevel, LevelFullScale, ChargerVersion,
                   DischargeDone>
    ChargerState;

void ChargerResetForNewRun() { ChargerState.Reset(); }
void ChargerCopyState(StateCopyOp op) { ChargerState.Copy(op); }

void ReadBatteryStatus() {
    BatteryStatusNow = ChargerSimulation.status;
    BatteryStatusReported = BatteryStatusNow;
}

void ReadBatteryLevel(bool) {
    // Capped so that the percentage cannot pass 100: a simulated level of 130 on a full scale of
    // 100 reads as 100.
    BatteryLevel = ChargerSimulation.level < LevelFullScale ? ChargerSimulation.level : LevelFullScale;
}

void SetLevelFullScale() { LevelFullScale = 100; }
void ReadChargerVersion() { ChargerVersion = ChargerSimulation.version; }
void ChargerCommand(uint32_t code) { ChargerSimulation.lastChargerCommand = code; }

void DischargeCommand(uint32_t code) {
    ChargerSimulation.lastDischargeCommand = code;
    // The end can be reported within the call itself, so DischargeDone must be cleared before
    // sending 74, not after.
    if (code == 74 && ChargerSimulation.dischargeEnds) DischargeDone = true;
}

void DischargeLoad(bool) {}
void PowerDownForCharging() { ++ChargerSimulation.powerDowns; }
