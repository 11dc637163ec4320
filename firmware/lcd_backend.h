// LCD back-end operations: the second seam. Only the drawing primitives call
// these. The host keeps the cells and an RGB mirror of them; a page other
// than 0 does nothing. Every operation that changes a cell sets
// RepaintPending on the host side.
#pragma once
#include <cstdint>

// The screen, for the firmware and every host.
constexpr int32_t LcdWidth = 320;
constexpr int32_t LcdHeight = 240;

// Its bands, which a host reads the texts of: the status line on rows
// 0 .. StatusLineHeight - 1, and the soft-key bars of F1 .. F4 at the
// bottom, F1's from x 0 and each next one SoftKeyPitch further.
constexpr int32_t StatusLineHeight = 9;
constexpr int32_t SoftKeyWidth = 77;
constexpr int32_t SoftKeyPitch = 79;
constexpr int32_t SoftKeyTop = 227;
constexpr int32_t SoftKeyHeight = 13;

// The palette the firmware sets at every power-on, as red + 256 green +
// 65536 blue, by colour index: what a host may take as the screen's own
// colours (a picture's colour map).
extern const uint32_t DefaultPalette[16];

// rgb = red + 256 * green + 65536 * blue, for index 0..15.
void LcdSetPaletteEntry(uint32_t index, uint32_t rgb);

// x 0..319, y 0..239, colour 0..15, else nothing.
void LcdWritePixel(int32_t x, int32_t y, uint32_t colour, int32_t page);

// The cell, or 0 outside the screen.
uint32_t LcdReadPixel(int32_t x, int32_t y, int32_t page);

// Corners inclusive; nothing unless all four lie on the screen and the colour
// is valid.
void LcdFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t page);

// Cells x1..x2 of row y; nothing unless all lie on the screen and the colour
// is valid.
void LcdHorizontalRun(int32_t x1, int32_t y, int32_t x2, uint32_t colour, int32_t page);

// Cells y1..y2 of column x; nothing unless all lie on the screen and the
// colour is valid.
void LcdVerticalRun(int32_t x, int32_t y1, int32_t y2, uint32_t colour, int32_t page);
