// Text output on the LcdSurface: four proportional bitmap fonts, a text
// cursor in pixels and two colours shared by every screen.
//
// Glyphs are opaque (set pixels in ForegroundColour, clear ones in
// BackgroundColour). There is no clipping window but the screen and no line
// wrapping at this level. Codes 192..255 take their glyph from the Cyrillic
// extension while the language slot is 1 (RUSSIAN), from the Latin set
// otherwise.
#pragma once
#include "../state_copy.h"
#include <cstddef>
#include <cstdint>

enum FontId : uint32_t { Font6x9 = 0, Font9x10 = 1, Font9x11 = 2, Font14x16 = 3 };

extern uint32_t TextCursorX;
extern uint32_t TextCursorY;
extern uint32_t CurrentFont;
extern uint16_t FontHeight;
extern uint32_t ForegroundColour;
extern uint32_t BackgroundColour;

void SelectFont(uint32_t fontId);
void GotoXY(uint32_t x, uint32_t y);
void SetNormalColours();    // 1 on 0
void SetInverseColours();   // 0 on 1
uint32_t CharWidth(uint8_t code);
// Consecutive PutChar calls along one line are recorded as one screen text.
void PutChar(uint8_t code);
void PutString(const char* text);
uint32_t StringWidth(const char* text);
void PutStringRight(const char* text);     // ends at the cursor x
void PutStringCentred(const char* text);   // centred on the cursor x
// The buffer of the print functions (PrintF and the PrintText family): a
// one-line text holds at most PrintBufferSize - 1 bytes.
constexpr size_t PrintBufferSize = 128;

// Formats into the print buffer (cut at 127 bytes, never past the buffer)
// and draws it. Returns the number of bytes drawn.
int PrintF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Figures: every character in one digit cell, its glyph centred in it, so
// that padded numbers end at one x and the editors' digit cells meet the
// printed digits; words keep their proportional spaces and punctuation. A
// font whose digits differ in width (font 0's narrow 1) prints as PutString.
void PutFigures(const char* text);
int PrintFiguresF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Inverts a selection bar over text whose cell starts at row y, height rows
// high, reaching up over the rows the CurrentFont's marks need.
void InvertTextBar(int32_t x, int32_t y, int32_t width, int32_t height);
void FillTextBar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);

// Glyphs kept on rows top..bottom: while a keeping is open, a glyph drawn
// where the last keeping drew the same one (same cell, font and colours),
// with nothing else drawn over it since, is not painted again. A line that
// redraws itself over and over (the status line) pays only for what changed.
void KeepGlyphsBegin(int32_t top, int32_t bottom);
void KeepGlyphsEnd();
// Every write to the screen but a glyph's own reports its box here: one over
// a kept glyph forgets it.
extern int32_t KeptGlyphCount;
void ForgetKeptGlyphs(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Screen areas whose drawer remembers what it drew there (the trace plot and
// its overview box), so that it can leave alone what would come out the
// same. Any write into an area clears its bit in WatchedAreasIntact, glyphs
// included: the drawer trusts what it remembers only while the bit is set,
// and sets it again after its own writes.
struct ScreenBox {
    int32_t x1, y1, x2, y2;   // corners inclusive
};
constexpr uint32_t WatchedAreaCount = 2;
extern uint32_t WatchedAreasIntact;
void WatchArea(uint32_t area, ScreenBox box);   // and sets its bit
void NoteWatchedWrite(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

inline void NoteScreenWrite(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (KeptGlyphCount != 0) ForgetKeptGlyphs(x1, y1, x2, y2);
    if (WatchedAreasIntact != 0) NoteWatchedWrite(x1, y1, x2, y2);
}

// Resets the text state as at program start.
void TextResetForNewRun();
void TextCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
