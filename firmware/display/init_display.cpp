// Display start-up at power-on.
#include "draw.h"
#include "text.h"
#include "../host_ops.h"

// Sets font, cursor, palette and colours before ClearScreen, whose hook may draw text.
void InitDisplay() {
    HardwareHook(HwPoint::DisplayStart, 1);
    SelectFont(Font9x11);
    GotoXY(0, 0);
    InitPalette();
    SetNormalColours();
    ClearScreen();
}
