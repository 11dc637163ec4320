// The charger controller as the firmware sees it: a status byte, a level
// count, a version and a few commands. The simulator's charger always has a
// present battery at level 96 with the mains connected; tests change
// ChargerSimulation to drive the other branches of the battery screens.
#pragma once
#include "../state_copy.h"
#include <array>
#include <cstdint>

enum BatteryStatusBits : uint8_t {
    LevelUnknown = 1,
    BatteryPresent = 2,
    MainsPresent = 4,
    OffsetFault = 8,
    CurrentFault = 16,
    StandardCharging = 32,
    FastCharging = 64,
    RegenerationNeeded = 128,
};

struct SimulatedCharger {
    uint8_t status;                  // reported on every read
    uint32_t level;                  // level count, full scale 100
    std::array<uint8_t, 5> version;
    bool dischargeEnds;              // a regeneration discharge reports its end
    uint32_t lastChargerCommand;     // for tests: what the firmware sent last
    uint32_t lastDischargeCommand;
    uint32_t powerDowns;             // PowerDownForCharging calls
};
extern SimulatedCharger ChargerSimulation;
constexpr SimulatedCharger DefaultChargerSimulation{BatteryPresent | MainsPresent, 96, {1, 2, 3, 4, 5}, false, 0, 0, 0};

// Battery manager state read from the charger.
extern uint8_t BatteryStatusNow;        // last read
extern uint8_t BatteryStatusReported;   // as last reported; the level text uses it
extern uint32_t BatteryLevel;
extern uint32_t LevelFullScale;
extern std::array<uint8_t, 5> ChargerVersion;
extern bool DischargeDone;

void ReadBatteryStatus();
void ReadBatteryLevel(bool refresh);
void SetLevelFullScale();
void ReadChargerVersion();
void ChargerCommand(uint32_t code);
void DischargeCommand(uint32_t code);
void DischargeLoad(bool on);
void PowerDownForCharging();

void ChargerResetForNewRun();
void ChargerCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
