// Drawing primitives on the 320 x 240, 16-colour LcdSurface.
//
// Everything outside the screen or with a colour outside 0..15 is silently not
// drawn. Solid horizontal runs go to the back-end as one run (filled
// rectangles and ClearScreen are built from them); vertical lines, dotted
// lines, inversion and pictures go pixel by pixel.
#pragma once
#include "../state_copy.h"
#include <cstddef>
#include <cstdint>
#include "../lcd_backend.h"   // LcdWidth, LcdHeight

constexpr uint32_t DottedFlag = 0x100;   // in the colour of line operations

void SetPixel(int32_t x, int32_t y, uint32_t colour);
uint32_t GetPixel(int32_t x, int32_t y);
void DrawHLine(int32_t x, int32_t y, int32_t length, uint32_t colour);
void DrawVLine(int32_t x, int32_t y, int32_t length, uint32_t colour);
void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
void DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
// Swaps BackgroundColour and ForegroundColour: a pixel equal to the background
// becomes the foreground, every other pixel the background.
void InvertRect(int32_t x, int32_t y, int32_t width, int32_t height);
// Decodes an RleImage with its top-left corner at (x, y). A null image draws
// nothing.
void DrawImage(const uint8_t* image, int32_t x, int32_t y);
// The same for a picture of known size: decoding stops where the data ends.
void DrawImageBounded(const uint8_t* image, size_t size, int32_t x, int32_t y);
void ClearScreen();
// Runs at the end of ClearScreen when set. The keypad's bottom line and
// status line redraw through it, installed from above (InstallLayerHooks),
// so that drawing calls nothing in a higher layer.
extern void (*ScreenClearedHook)();
void DrawResetForNewRun();
void DrawCopyState(StateCopyOp op);   // the hook above
void SetPaletteEntry(uint32_t index, uint32_t red, uint32_t green, uint32_t blue);
void InitPalette();
void InitDisplay();

// InitPalette sets DefaultPalette (lcd_backend.h); index = ColourIndex.

// RleImage header fields, for tools and tests.
struct RleHeader {
    uint32_t width, height, bpp;
    bool hasPalette;
    uint8_t mask, flag;
};
RleHeader ReadRleHeader(const uint8_t* image);
