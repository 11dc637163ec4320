// The LCD back-end: cells plus an RGB mirror that the windows and PNG
// snapshots show. RepaintPending is set only when a cell really changes, so
// a screen redrawn with the same pixels costs no repaint.
#include "host.h"
#include <cstddef>
#include "../../firmware/lcd_backend.h"

std::array<uint32_t, LcdWidth * LcdHeight> LcdCells{};
std::array<uint32_t, LcdWidth * LcdHeight> LcdRgb{};
std::array<uint32_t, 16> LcdPaletteRgb{};
uint64_t LcdChangeCount = 0;

static uint32_t MirrorColour(uint32_t colour) {
    uint32_t v = LcdPaletteRgb[colour];
    uint32_t r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

static void Store(int32_t x, int32_t y, uint32_t colour) {
    size_t i = static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x);
    uint32_t rgb = MirrorColour(colour);
    if (LcdCells[i] == colour && LcdRgb[i] == rgb) return;
    LcdCells[i] = colour;
    LcdRgb[i] = rgb;
    RepaintPending = true;
    ++LcdChangeCount;
}

void LcdResetForNewRun() {
    LcdCells.fill(0);
    LcdPaletteRgb.fill(0);
    LcdRgb.fill(0xff000000u);
    LcdChangeCount = 0;
}

void LcdSetPaletteEntry(uint32_t index, uint32_t rgb) {
    if (index < 16) LcdPaletteRgb[index] = rgb & 0xffffff;
}

void LcdWritePixel(int32_t x, int32_t y, uint32_t colour, int32_t page) {
    if (page != 0 || x < 0 || x >= LcdWidth || y < 0 || y >= LcdHeight || colour > 15) return;
    Store(x, y, colour);
}

uint32_t LcdReadPixel(int32_t x, int32_t y, int32_t page) {
    if (page != 0 || x < 0 || x >= LcdWidth || y < 0 || y >= LcdHeight) return 0;
    return LcdCells[static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x)];
}

void LcdFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t page) {
    if (page != 0 || colour > 15) return;
    if (x1 < 0 || x1 >= LcdWidth || x2 < 0 || x2 >= LcdWidth || y1 < 0 || y1 >= LcdHeight || y2 < 0 || y2 >= LcdHeight) return;
    for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y) Store(x, y, colour);
}

void LcdHorizontalRun(int32_t x1, int32_t y, int32_t x2, uint32_t colour, int32_t page) {
    if (page != 0 || colour > 15) return;
    if (x1 < 0 || x1 >= LcdWidth || x2 < 0 || x2 >= LcdWidth || y < 0 || y >= LcdHeight) return;
    for (int32_t x = x1; x <= x2; ++x) Store(x, y, colour);
}
