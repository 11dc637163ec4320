/*
 * Holds the one Identity record, fills it and shows it on a screen that stays up until ESC.
 * LoadInstrumentIdentity writes the text fields but leaves calibrationDate alone; that field comes
 * from the instrument clock through SetCalibrationDateNow. AboutOperation wraps the screen for the
 * menu, and IdentityState resets or copies the same record for the run.
 */
#include "identity.h"
#include "../battery/charger.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../host_ops.h"
#include "../keypad/clock.h"
#include "../keypad/keypad.h"
#include <cstdio>

InstrumentIdentity Identity{};
const char* const DeviceType = "ZOLMAR";
const char* const SoftwareVersion = ZOLMAR_SOFTWARE_VERSION;
const char* const BootVersion = "1";

static ModuleState<Identity> IdentityState;

void IdentityResetForNewRun() { IdentityState.Reset(); }

void LoadInstrumentIdentity() {
    // snprintf stops at the size of the array and always ends the text with a zero, so PutString
    // can print each field directly.
    std::snprintf(Identity.serial, sizeof Identity.serial, "%s", "1234567890");
    std::snprintf(Identity.internalId, sizeof Identity.internalId, "%s", "00");
    std::snprintf(Identity.cpuCardNumber, sizeof Identity.cpuCardNumber, "%s", "12345");
    std::snprintf(Identity.ifCardNumber, sizeof Identity.ifCardNumber, "%s", "67890");
}

void SetCalibrationDateNow() { Identity.calibrationDate = GetRtcSeconds(); }

static void DrawAbout() {
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(Text::About);
    // Prints the label of row k and leaves the cursor at x 180, so whatever is printed next lands
    // in the value column. Row 6 is skipped, which leaves a blank line.
    auto line = [](uint32_t k, TextId label) {
        GotoXY(10, 35 + k * FontHeight);
        PrintText(label);
        GotoXY(180, 35 + k * FontHeight);
    };
    line(0, Text::DeviceType);
    PutString(DeviceType);
    line(1, Text::AboutSerialNumber);
    PutString(Identity.serial);
    line(2, Text::InternalId);
    PutString(Identity.internalId);
    line(3, Text::CpuCardNumber);
    PutString(Identity.cpuCardNumber);
    line(4, Text::IfCardNumber);
    PutString(Identity.ifCardNumber);
    line(5, Text::CalibrationDate);
    // This converts through the shared ClockFields, so their earlier contents are lost.
    PrintDateTime(Identity.calibrationDate);
    line(7, Text::ChargerVersion);
    PrintF("%02d%02d%02d%02d%02d", ChargerVersion[0], ChargerVersion[1], ChargerVersion[2], ChargerVersion[3],
           ChargerVersion[4]);
    line(8, Text::BootVersion);
    PutString(BootVersion);
    line(9, Text::AboutSoftwareVersion);
    PutString(SoftwareVersion);
}

void AboutScreen() {
    DrawAbout();
    for (;;) {
        uint32_t key = GetKey();
        if (key == KeyEsc) return;
        if (key == KeyF1) DrawAbout();
    }
}

int32_t AboutOperation(uint32_t) {
    AboutScreen();
    return 0;
}

void IdentityCopyState(StateCopyOp op) { IdentityState.Copy(op); }
