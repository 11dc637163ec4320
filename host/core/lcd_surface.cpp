// The LCD back-end: cells plus an RGB mirror that the windows and PNG
// snapshots show. RepaintPending is set only when a cell really changes, so
// a screen redrawn with the same pixels costs no repaint.
//
// Changes are found where they are written: each cell that changes is
// compared with what it held at the last LcdTakeChanges, and counts kept per
// row and column say how many cells differ from that now. A pass that draws
// a picture and draws it back (a measurement of an unchanged cable) leaves
// every count at 0, and taking its changes looks at nothing.
#include "host.h"
#include <cstddef>
#include <algorithm>
#include <cstring>
#include "../../firmware/lcd_backend.h"

std::array<uint8_t, LcdWidth * LcdHeight> LcdCells{};
std::array<uint32_t, LcdWidth * LcdHeight> LcdRgb = [] {
    std::array<uint32_t, LcdWidth * LcdHeight> black{};
    black.fill(0xff000000u);
    return black;
}();
std::array<uint32_t, 16> LcdPaletteRgb{};
uint64_t LcdChangeCount = 0;
uint64_t LcdRefusedCount = 0;

// What each cell showed at the last take (as LcdShownValue), and how many
// cells differ from it now, in all and by row and column. A screen shows
// few distinct values (an index with the colour its cells were drawn in), so
// each cell keeps the number of its value in TakenValues, a byte instead of
// the value's four.
constexpr uint32_t NeverTaken = 0xffffffffu;   // no cell has it: its index is below 16
constexpr uint8_t NeverTakenNumber = 255;
static std::array<uint32_t, 256> TakenValues = [] {
    std::array<uint32_t, 256> values{};
    values.fill(NeverTaken);
    return values;
}();
static uint32_t TakenValueCount = 0;   // numbers 0.. in use; 255 is NeverTaken's
// Nothing taken yet: every cell differs.
static std::array<uint8_t, LcdWidth * LcdHeight> Taken = [] {
    std::array<uint8_t, LcdWidth * LcdHeight> never{};
    never.fill(NeverTakenNumber);
    return never;
}();
static std::array<uint16_t, LcdHeight> RowDiffers = [] {
    std::array<uint16_t, LcdHeight> all{};
    all.fill(LcdWidth);
    return all;
}();
static std::array<uint16_t, LcdWidth> ColumnDiffers = [] {
    std::array<uint16_t, LcdWidth> all{};
    all.fill(LcdHeight);
    return all;
}();
static uint32_t Differs = LcdWidth * LcdHeight;

// The palette as the mirror holds it (0xffRRGGBB).
static std::array<uint32_t, 16> MirrorPalette = [] {
    std::array<uint32_t, 16> black{};
    black.fill(0xff000000u);
    return black;
}();

// A screen row of each colour as the cells and the mirror hold it, and the
// run length from which comparing with them pays.
constexpr int32_t LongRun = 64;
static const std::array<std::array<uint8_t, LcdWidth>, 16> CellRows = [] {
    std::array<std::array<uint8_t, LcdWidth>, 16> rows{};
    for (uint8_t c = 0; c < 16; ++c) rows[c].fill(c);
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

// Cell i at (x, y) now holds shown: the counts follow whether it differs
// from what it held at the last take.
static inline void NoteCell(size_t i, int32_t x, int32_t y, uint32_t before, uint32_t shown) {
    const uint32_t taken = TakenValues[Taken[i]];
    if ((before != taken) == (shown != taken)) return;
    if (shown != taken) {
        ++RowDiffers[static_cast<size_t>(y)];
        ++ColumnDiffers[static_cast<size_t>(x)];
        ++Differs;
    } else {
        --RowDiffers[static_cast<size_t>(y)];
        --ColumnDiffers[static_cast<size_t>(x)];
        --Differs;
    }
}

// count cells from (x, y), Stride apart in the cell array (1 along a row,
// the width down a column). Only cells that really change count. Most runs
// of a redraw change nothing, so the search for the first change is the
// loop that matters.
template <int32_t Stride>
static inline void StoreRun(int32_t x, int32_t y, int32_t count, uint32_t colour) {
    const uint32_t rgb = MirrorPalette[colour];
    const size_t start = static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x);
    uint8_t* cells = LcdCells.data() + start;
    uint32_t* mirror = LcdRgb.data() + start;
    if constexpr (Stride == 1) {
        // A long run that holds the colour already (a clear of rows already
        // clear) is found by two block compares instead of a loop over it.
        const size_t n = static_cast<size_t>(count);
        if (count >= LongRun && std::memcmp(cells, CellRows[colour].data(), n * sizeof *cells) == 0 &&
            std::memcmp(mirror, MirrorRows[colour].data(), n * sizeof *mirror) == 0)
            return;
    }
    int32_t k = 0;
    while (k < count && cells[k * Stride] == colour && mirror[k * Stride] == rgb) ++k;
    if (k == count) return;
    RepaintPending = true;
    const uint32_t shown = colour << 24 | (rgb & 0xffffff);
    for (; k < count; ++k) {
        const size_t i = static_cast<size_t>(k * Stride);
        if (cells[i] == colour && mirror[i] == rgb) continue;
        const uint32_t before = uint32_t{cells[i]} << 24 | (mirror[i] & 0xffffff);
        cells[i] = static_cast<uint8_t>(colour);
        mirror[i] = rgb;
        ++LcdChangeCount;
        if (Stride == 1) NoteCell(start + i, x + k, y, before, shown);
        else NoteCell(start + i, x, y + k, before, shown);
    }
}

// Every cell as never taken: whatever a window showed before is out of date.
static void ForgetTaken() {
    Taken.fill(NeverTakenNumber);
    TakenValues.fill(NeverTaken);
    TakenValueCount = 0;
    RowDiffers.fill(LcdWidth);
    ColumnDiffers.fill(LcdHeight);
    Differs = LcdWidth * LcdHeight;
}

static ModuleState<LcdCells, LcdRgb, LcdPaletteRgb, MirrorPalette, MirrorRows, LcdChangeCount, LcdRefusedCount, Taken,
                   TakenValues, TakenValueCount, RowDiffers, ColumnDiffers, Differs>
    LcdState;

void LcdResetForNewRun() { LcdState.Reset(); }
void LcdCopyState(StateCopyOp op) { LcdState.Copy(op); }

// By ColourIndex, the number a value of it had last: a guess, checked
// before it is used (the numbers not in use hold NeverTaken, which no cell
// shows).
static std::array<uint8_t, 16> TakenGuess{};

// The number of value in TakenValues, given one if it has none; false when
// every number is in use.
static bool TakenNumber(uint32_t value, uint8_t& number) {
    uint32_t n = 0;
    while (n < TakenValueCount && TakenValues[n] != value) ++n;
    if (n == TakenValueCount) {
        if (n == NeverTakenNumber) return false;
        TakenValues[n] = value;
        ++TakenValueCount;
    }
    number = TakenGuess[value >> 24] = static_cast<uint8_t>(n);
    return true;
}

// The cells of r as taken now; false when their values need more numbers
// than there are (some are then taken, some not).
static bool TakeCells(const LcdRect& r) {
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        const size_t row = static_cast<size_t>(y) * LcdWidth;
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            const size_t i = row + static_cast<size_t>(x);
            const uint32_t value = LcdShownValue(i);
            uint8_t number = TakenGuess[value >> 24];
            if (TakenValues[number] != value && !TakenNumber(value, number)) return false;
            Taken[i] = number;
        }
    }
    return true;
}

LcdRect LcdTakeChanges() {
    if (Differs == 0) return LcdNoRect;
    LcdRect r = LcdNoRect;
    for (int32_t y = 0; y < LcdHeight; ++y)
        if (RowDiffers[static_cast<size_t>(y)] != 0) {
            if (r.y1 > y) r.y1 = y;
            r.y2 = y;
        }
    for (int32_t x = 0; x < LcdWidth; ++x)
        if (ColumnDiffers[static_cast<size_t>(x)] != 0) {
            if (r.x1 > x) r.x1 = x;
            r.x2 = x;
        }
    if (!TakeCells(r)) {
        // More values than numbers: number the screen's values afresh, or if
        // even it shows more, take nothing; either way the window repaints
        // all of it.
        r = {0, 0, LcdWidth - 1, LcdHeight - 1};
        TakenValues.fill(NeverTaken);
        TakenValueCount = 0;
        if (!TakeCells(r)) {
            ForgetTaken();
            return r;
        }
    }
    std::fill(RowDiffers.begin() + r.y1, RowDiffers.begin() + r.y2 + 1, uint16_t{0});
    std::fill(ColumnDiffers.begin() + r.x1, ColumnDiffers.begin() + r.x2 + 1, uint16_t{0});
    Differs = 0;
    return r;
}

void LcdForgetTaken() { ForgetTaken(); }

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
