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

void IdentityResetForNewRun() { Identity = {}; }

void LoadInstrumentIdentity() {
    std::snprintf(Identity.serial, sizeof Identity.serial, "%s", "1234567890");
    std::snprintf(Identity.internalId, sizeof Identity.internalId, "%s", "00");
    std::snprintf(Identity.cpuCardNumber, sizeof Identity.cpuCardNumber, "%s", "12345");
    std::snprintf(Identity.ifCardNumber, sizeof Identity.ifCardNumber, "%s", "67890");
}

void SetCalibrationDateNow() { Identity.calibrationDate = GetRtcSeconds(); }

static void DrawAbout() {
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(551);
    auto line = [](uint32_t k, TextId label) {
        GotoXY(10, 35 + k * FontHeight);
        PrintText(label);
        GotoXY(180, 35 + k * FontHeight);
    };
    line(0, 553);
    PutString(DeviceType);
    line(1, 565);
    PutString(Identity.serial);
    line(2, 566);
    PutString(Identity.internalId);
    line(3, 567);
    PutString(Identity.cpuCardNumber);
    line(4, 568);
    PutString(Identity.ifCardNumber);
    line(5, 558);
    PrintDateTime(Identity.calibrationDate);
    line(7, 569);
    PrintF("%02d%02d%02d%02d%02d", ChargerVersion[0], ChargerVersion[1], ChargerVersion[2], ChargerVersion[3],
           ChargerVersion[4]);
    line(8, 570);
    PutString(BootVersion);
    line(9, 554);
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

void IdentityCopyState(StateCopyOp op) { CopyState<Identity>(op); }
