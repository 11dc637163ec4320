// Drawing primitives. Solid lines, filled rectangles, inversion and the rows
// of a picture reach the back-end as runs of cells, clipped here exactly as
// pixel-by-pixel drawing through SetPixel would clip them; only dotted lines
// go pixel by pixel.
#include "draw.h"
#include "screen_text.h"
#include "text.h"
#include "../lcd_backend.h"
#include <algorithm>
#include <cstddef>

const uint32_t DefaultPalette[16] = {
    224 + 256 * 224 + 65536 * 224,   // 0 background, light grey
    0,                               // 1 ink, black
    255,                             // 2 red
    256 * 128,                       // 3 green
    65536 * 255,                     // 4 blue
    255 + 65536 * 255,               // 5 magenta
    255 + 256 * 255,                 // 6 yellow
    256 * 255 + 65536 * 255,         // 7 cyan
    255 + 256 * 255 + 65536 * 255,   // 8 white
    0,                               // 9 black
    64 + 256 * 64 + 65536 * 64,      // 10 dark grey
    128 + 256 * 128 + 65536 * 128,   // 11 grey
    128 + 256 * 128 + 65536 * 128,   // 12 grey
    255,                             // 13 red
    256 * 128,                       // 14 green
    65536 * 255,                     // 15 blue
};

void SetPixel(int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || x >= LcdWidth || y < 0 || y >= LcdHeight || colour > 15) return;
    NoteScreenWrite(x, y, x, y);
    LcdWritePixel(x, y, colour, 0);
}

uint32_t GetPixel(int32_t x, int32_t y) { return LcdReadPixel(x, y, 0); }

void DrawHLine(int32_t x, int32_t y, int32_t length, uint32_t colour) {
    if (length <= 0 || x >= LcdWidth) return;
    if (x + length > LcdWidth) length = LcdWidth - x;
    if (colour & DottedFlag) {
        for (int32_t i = 0; i < (length + 1) / 2; ++i) SetPixel(x + 2 * i, y, colour & 0xff);
        return;
    }
    NoteScreenWrite(x, y, x + length - 1, y);
    LcdHorizontalRun(x, y, x + length - 1, colour, 0);
}

// Rows y .. y + length - 1 of the screen, clipped: false when none is left.
static bool ClipRows(int32_t y, int32_t length, int32_t& top, int32_t& bottom) {
    int64_t last = static_cast<int64_t>(y) + length - 1;
    top = y < 0 ? 0 : y;
    bottom = last >= LcdHeight ? LcdHeight - 1 : static_cast<int32_t>(last);
    return length > 0 && top <= bottom;
}

void DrawVLine(int32_t x, int32_t y, int32_t length, uint32_t colour) {
    // The usual case first: a solid line wholly on the screen, as every
    // column of a trace is.
    if (x >= 0 && x < LcdWidth && colour <= 15 && y >= 0 && length > 0 && length <= LcdHeight - y) {
        NoteScreenWrite(x, y, x, y + length - 1);
        return LcdVerticalRun(x, y, y + length - 1, colour, 0);
    }
    if (x >= LcdWidth || length <= 0) return;
    if (colour & DottedFlag) {
        for (int32_t i = 0; i < (length + 1) / 2; ++i) SetPixel(x, y + 2 * i, colour & 0xff);
        return;
    }
    int32_t top, bottom;
    if (x < 0 || colour > 15 || !ClipRows(y, length, top, bottom)) return;
    NoteScreenWrite(x, top, x, bottom);
    LcdVerticalRun(x, top, bottom, colour, 0);
}

// One DrawHLine per row: a solid fill is one back-end rectangle of the rows
// on the screen, a dotted one a column run for every second column.
void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    int32_t top, bottom;
    if (width > 0 && x < LcdWidth && ClipRows(y, height, top, bottom)) {
        const int32_t length = x + width > LcdWidth ? LcdWidth - x : width;
        NoteScreenWrite(x, top, x + length - 1, bottom);
        if (colour & DottedFlag) {
            const int64_t end = static_cast<int64_t>(x) + length;
            for (int64_t cx = x < 0 ? (x % 2 == 0 ? 0 : 1) : x; cx < end; cx += 2)
                LcdVerticalRun(static_cast<int32_t>(cx), top, bottom, colour & 0xff, 0);
        } else if (x >= 0) {
            LcdFillRect(x, top, x + length - 1, bottom, colour, 0);
        }
    }
    if (width > 0 && height > 0 && colour <= 15) ScreenTextNoteFill(x, y, width, height);
}

void DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    DrawHLine(x, y, width, colour);
    DrawHLine(x, y + height - 1, width, colour);
    DrawVLine(x, y, height, colour);
    DrawVLine(x + width - 1, y, height, colour);
}

void InvertRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t top, bottom;
    if (width <= 0 || !ClipRows(y, height, top, bottom)) return;
    const int64_t end = static_cast<int64_t>(x) + width;
    NoteScreenWrite(x, top, int32_t(std::min<int64_t>(end, LcdWidth) - 1), bottom);
    for (int32_t cx = x < 0 ? 0 : x; cx < end && cx < LcdWidth; ++cx) {
        // Each cell depends only on itself, so the column goes out as runs
        // of equal results.
        int32_t runStart = top;
        uint32_t runColour = 0;
        for (int32_t cy = top; cy <= bottom + 1; ++cy) {
            uint32_t c = 0;
            if (cy <= bottom) c = GetPixel(cx, cy) == BackgroundColour ? ForegroundColour : BackgroundColour;
            if (cy > top && (cy > bottom || c != runColour)) {
                LcdVerticalRun(cx, runStart, cy - 1, runColour, 0);
                runStart = cy;
            }
            runColour = c;
        }
    }
}

RleHeader ReadRleHeader(const uint8_t* image) {
    return RleHeader{static_cast<uint32_t>(image[0] | (image[1] << 8)), static_cast<uint32_t>(image[2] | (image[3] << 8)),
                     image[4], image[5] != 0, image[6], image[7]};
}

// Pixels of one picture row, left to right, gathered into runs of one
// colour and clipped as SetPixel clips each of them.
struct ImageRun {
    int32_t y = 0, first = 0, next = 0;
    uint32_t colour = 0;
    void Start(int32_t row) { y = row, first = next = 0; }
    // n pixels of colour c from px on.
    void Add(int32_t px, uint32_t c, int32_t n = 1) {
        if (next != first && (px != next || c != colour)) Flush();
        if (next == first) first = px, colour = c;
        next = px + n;
    }
    void Flush() {
        int32_t from = first < 0 ? 0 : first, to = next > LcdWidth ? LcdWidth : next;
        if (from < to && y >= 0 && y < LcdHeight && colour <= 15) {
            NoteScreenWrite(from, y, to - 1, y);
            LcdHorizontalRun(from, y, to - 1, colour, 0);
        }
        first = next;
    }
};

void DrawImageBounded(const uint8_t* image, size_t size, int32_t x, int32_t y) {
    if (!image || size < 8) return;
    RleHeader h = ReadRleHeader(image);
    if (h.bpp != 1 && h.bpp != 2 && h.bpp != 4 && h.bpp != 8) return;
    size_t pos = 8;
    uint8_t palette[256];
    for (uint32_t i = 0; i < 256; ++i) palette[i] = static_cast<uint8_t>(i);
    if (h.hasPalette && h.bpp != 8) {
        uint32_t entries = 1u << h.bpp;
        if (size < pos + entries) return;
        for (uint32_t i = 0; i < entries; ++i) palette[i] = image[pos + i];
        pos += entries;
    }
    const uint32_t perByte = 8 / h.bpp;
    const uint32_t bytesPerRow = (h.width * h.bpp + 7) / 8;
    const uint32_t valueMask = (1u << h.bpp) - 1;
    // Texts under the rows painted are no longer seen.
    uint32_t rowsDone = 0;
    auto noteCovered = [&] {
        if (rowsDone > 0) ScreenTextNoteFill(x, y, static_cast<int32_t>(bytesPerRow * perByte), static_cast<int32_t>(rowsDone));
    };
    uint32_t count = 0;   // pending run, continues across rows
    ImageRun run;
    for (uint32_t r = 0; r < h.height; ++r, rowsDone = r) {
        run.Start(y + static_cast<int32_t>(r));
        for (uint32_t c = 0; c < bytesPerRow; ++c) {
            if (pos >= size) {   // data ran out
                run.Flush();
                return noteCovered();
            }
            uint8_t value;
            // A repeated byte whose pixels are all one colour goes out as
            // one run for as much of it as this row holds: the large plain
            // areas of a picture cost a call, not a call per pixel.
            if (count > 0 && image[pos] == (image[pos] & valueMask) * (0xFFu / valueMask)) {
                const uint32_t n = std::min(count, bytesPerRow - c);
                run.Add(x + static_cast<int32_t>(c * perByte), palette[image[pos] & valueMask],
                        static_cast<int32_t>(n * perByte));
                count -= n;
                if (count == 0) ++pos;
                c += n - 1;
                continue;
            }
            if (count == 0) {
                uint8_t b = image[pos];
                if ((b & h.mask) == h.flag) {
                    ++pos;
                    if (pos >= size) {
                        run.Flush();
                        return noteCovered();
                    }
                    count = b & static_cast<uint8_t>(~h.mask);
                    value = image[pos];
                    if (count == 0) ++pos;
                } else {
                    value = b;
                    ++pos;
                }
            } else {
                value = image[pos];
                if (--count == 0) ++pos;
            }
            for (uint32_t k = 0; k < perByte; ++k) {
                uint32_t shift = 8 - h.bpp * (k + 1);
                uint32_t pixel = (value >> shift) & valueMask;
                run.Add(x + static_cast<int32_t>(c * perByte + k), palette[pixel]);
            }
        }
        run.Flush();
    }
    rowsDone = h.height;
    noteCovered();
}

void DrawImage(const uint8_t* image, int32_t x, int32_t y) { DrawImageBounded(image, SIZE_MAX, x, y); }

void (*ScreenClearedHook)() = nullptr;

void ClearScreen() {
    NoteScreenWrite(0, 0, LcdWidth - 1, LcdHeight - 1);
    LcdFillRect(0, 0, LcdWidth - 1, LcdHeight - 1, 0, 0);
    ScreenTextNoteFill(0, 0, LcdWidth, LcdHeight);
    if (ScreenClearedHook != nullptr) ScreenClearedHook();
}

void SetPaletteEntry(uint32_t index, uint32_t red, uint32_t green, uint32_t blue) {
    if (index > 15) return;
    LcdSetPaletteEntry(index, (red & 0xff) + 256 * (green & 0xff) + 65536 * (blue & 0xff));
}

void InitPalette() {
    for (uint32_t i = 0; i < 16; ++i)
        SetPaletteEntry(i, DefaultPalette[i] & 0xff, (DefaultPalette[i] >> 8) & 0xff, (DefaultPalette[i] >> 16) & 0xff);
}

static ModuleState<ScreenClearedHook> DrawState;

void DrawResetForNewRun() { DrawState.Reset(); }
void DrawCopyState(StateCopyOp op) { DrawState.Copy(op); }
