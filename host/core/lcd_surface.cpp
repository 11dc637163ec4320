// The LCD back-end: cells plus an RGB mirror that the windows and PNG
// snapshots show. RepaintPending is set only when a cell really changes, so
// a screen redrawn with the same pixels costs no repaint, and the changed
// cells are gathered into one rectangle so a window repaints only that.
#include "host.h"
#include <cstddef>
#include <cstring>
#include "../../firmware/lcd_backend.h"

std::array<uint32_t, LcdWidth * LcdHeight> LcdCells{};
std::array<uint32_t, LcdWidth * LcdHeight> LcdRgb{};
std::array<uint32_t, 16> LcdPaletteRgb{};
uint64_t LcdChangeCount = 0;
uint64_t LcdRefusedCount = 0;
static LcdRect Changed = LcdNoRect;

// The palette as the mirror holds it (0xffRRGGBB).
static std::array<uint32_t, 16> MirrorPalette = [] {
    std::array<uint32_t, 16> black{};
    black.fill(0xff000000u);
    return black;
}();

// A screen row of each colour as the cells and the mirror hold it, and the
// run length from which comparing with them pays.
constexpr int32_t LongRun = 64;
static const std::array<std::array<uint32_t, LcdWidth>, 16> CellRows = [] {
    std::array<std::array<uint32_t, LcdWidth>, 16> rows{};
    for (uint32_t c = 0; c < 16; ++c) rows[c].fill(c);
    return rows;
}();
static std::array<std::array<uint32_t, LcdWidth>, 16> MirrorRows = [] {
    std::array<std::array<uint32_t, LcdWidth>, 16> rows{};
    for (auto& row : rows) row.fill(0xff000000u);
    return rows;
}();

static uint32_t MirrorColour(uint32_t v) {
    uint32_t r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

static bool OnScreen(int32_t x, int32_t y) { return x >= 0 && x < LcdWidth && y >= 0 && y < LcdHeight; }

static inline void NoteChanged(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 < Changed.x1) Changed.x1 = x1;
    if (y1 < Changed.y1) Changed.y1 = y1;
    if (x2 > Changed.x2) Changed.x2 = x2;
    if (y2 > Changed.y2) Changed.y2 = y2;
    RepaintPending = true;
}

// count cells from (x, y), Stride apart in the cell array (1 along a row,
// the width down a column). Only cells that really change count. Most runs
// of a redraw change nothing, so the search for the first change is the
// loop that matters.
template <int32_t Stride>
static inline void StoreRun(int32_t x, int32_t y, int32_t count, uint32_t colour) {
    const uint32_t rgb = MirrorPalette[colour];
    const size_t start = static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x);
    uint32_t* cells = LcdCells.data() + start;
    uint32_t* mirror = LcdRgb.data() + start;
    if constexpr (Stride == 1) {
        // A long run that holds the colour already (a clear of rows already
        // clear) is found by two block compares instead of a loop over it.
        const size_t bytes = static_cast<size_t>(count) * sizeof(uint32_t);
        if (count >= LongRun && std::memcmp(cells, CellRows[colour].data(), bytes) == 0 &&
            std::memcmp(mirror, MirrorRows[colour].data(), bytes) == 0)
            return;
    }
    int32_t k = 0;
    while (k < count && cells[k * Stride] == colour && mirror[k * Stride] == rgb) ++k;
    if (k == count) return;
    const int32_t first = k;
    int32_t last = k;
    for (; k < count; ++k) {
        const size_t i = static_cast<size_t>(k * Stride);
        if (cells[i] == colour && mirror[i] == rgb) continue;
        cells[i] = colour;
        mirror[i] = rgb;
        ++LcdChangeCount;
        last = k;
    }
    if (Stride == 1) NoteChanged(x + first, y, x + last, y);
    else NoteChanged(x, y + first, x, y + last);
}

void LcdResetForNewRun() {
    LcdCells.fill(0);
    LcdPaletteRgb.fill(0);
    MirrorPalette.fill(MirrorColour(0));
    for (auto& row : MirrorRows) row.fill(MirrorColour(0));
    LcdRgb.fill(0xff000000u);
    LcdChangeCount = 0;
    LcdRefusedCount = 0;
    Changed = {0, 0, LcdWidth - 1, LcdHeight - 1};   // whatever a window showed before
}

void LcdCopyState(StateCopyOp op) {
    CopyState<LcdCells, LcdRgb, LcdPaletteRgb, MirrorPalette, MirrorRows, LcdChangeCount, LcdRefusedCount, Changed>(op);
}

LcdRect LcdTakeChanges() {
    LcdRect r = Changed;
    Changed = LcdNoRect;
    return r;
}

void LcdSetPaletteEntry(uint32_t index, uint32_t rgb) {
    if (index >= 16) return;
    LcdPaletteRgb[index] = rgb & 0xffffff;
    MirrorPalette[index] = MirrorColour(rgb);
    MirrorRows[index].fill(MirrorPalette[index]);
}

void LcdWritePixel(int32_t x, int32_t y, uint32_t colour, int32_t page) {
    if (page != 0 || !OnScreen(x, y) || colour > 15) {
        ++LcdRefusedCount;
        return;
    }
    StoreRun<1>(x, y, 1, colour);
}

uint32_t LcdReadPixel(int32_t x, int32_t y, int32_t page) {
    if (page != 0 || !OnScreen(x, y)) return 0;
    return LcdCells[static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x)];
}

void LcdFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t page) {
    if (page != 0 || colour > 15 || !OnScreen(x1, y1) || !OnScreen(x2, y2)) {
        ++LcdRefusedCount;
        return;
    }
    for (int32_t y = y1; y <= y2; ++y) StoreRun<1>(x1, y, x2 - x1 + 1, colour);
}

void LcdHorizontalRun(int32_t x1, int32_t y, int32_t x2, uint32_t colour, int32_t page) {
    if (page != 0 || colour > 15 || !OnScreen(x1, y) || !OnScreen(x2, y)) {
        ++LcdRefusedCount;
        return;
    }
    StoreRun<1>(x1, y, x2 - x1 + 1, colour);
}

void LcdVerticalRun(int32_t x, int32_t y1, int32_t y2, uint32_t colour, int32_t page) {
    if (page != 0 || colour > 15 || !OnScreen(x, y1) || !OnScreen(x, y2)) {
        ++LcdRefusedCount;
        return;
    }
    StoreRun<LcdWidth>(x, y1, y2 - y1 + 1, colour);
}

LcdRect LcdDiffering(const std::array<uint32_t, LcdWidth * LcdHeight>& shown, LcdRect within) {
    if (within.x1 < 0) within.x1 = 0;
    if (within.y1 < 0) within.y1 = 0;
    if (within.x2 >= LcdWidth) within.x2 = LcdWidth - 1;
    if (within.y2 >= LcdHeight) within.y2 = LcdHeight - 1;
    LcdRect d = LcdNoRect;
    for (int32_t y = within.y1; y <= within.y2; ++y) {
        const size_t row = static_cast<size_t>(y) * LcdWidth;
        for (int32_t x = within.x1; x <= within.x2; ++x) {
            const size_t i = row + static_cast<size_t>(x);
            if (LcdShownValue(i) == shown[i]) continue;
            if (x < d.x1) d.x1 = x;
            if (x > d.x2) d.x2 = x;
            if (y < d.y1) d.y1 = y;
            d.y2 = y;
        }
    }
    return d;
}
