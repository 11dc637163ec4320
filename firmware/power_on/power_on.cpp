// Stand-in for the power-on sequence until the menus exist: the instrument
// comes up with a clear screen and waits for POWER, which switches it off.
#include "../firmware.h"
#include "../host_ops.h"
#include "../display/draw.h"

void FirmwarePowerOn() {
    InitPalette();
    ClearScreen();
    while (GetKeyEvent() != 0) {
    }
}
