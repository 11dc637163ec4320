// Text output. Glyphs go pixel by pixel through SetPixel, so the screen does
// all the clipping beyond the two rules of PutChar (a glyph past x 320 parks
// the cursor there, a line below row 239 draws nothing).
//
// Every drawn string becomes one entry of the screen-text record with the
// box it painted. Single PutChar calls that continue one another (same row,
// font, colours and language, each starting where the last one ended, the
// entry not since covered or followed by another) grow one entry, so a field
// printed character by character reads as one text.
#include "text.h"
#include "draw.h"
#include "font_data.h"
#include "screen_text.h"
#include "text_table.h"
#include "languages.h"
#include "../lcd_backend.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

uint32_t TextCursorX = 0;
uint32_t TextCursorY = 0;
uint32_t CurrentFont = Font9x11;
uint16_t FontHeight = FontHeights[Font9x11];
uint32_t ForegroundColour = 1;
uint32_t BackgroundColour = 0;

namespace {

struct CharRun {
    bool open;
    int32_t x, y, w;
    uint32_t font, fg, bg, slot;
    size_t length;
    char bytes[64];
};
CharRun Run;

const FontData& ActiveFont() { return Fonts[CurrentFont < FontCount ? CurrentFont : uint32_t(Font9x11)]; }

bool UsesCyrillic(uint8_t code) {
    return code >= CyrillicFirstCode && LanguageOfSlot(LanguageSlot()).codePage == CodePage::Cyrillic;
}

struct KeptGlyph {
    int32_t x, y, w;
    uint32_t font, fg, bg;
    uint8_t code;
    bool live;
};
constexpr int MaxKeptGlyphs = 96;
struct GlyphKeeping {
    bool open;
    int32_t top, bottom;
    KeptGlyph kept[MaxKeptGlyphs];     // on the screen since the last keeping
    KeptGlyph fresh[MaxKeptGlyphs];    // drawn in this one
    int freshCount;
    bool overflow;
};
GlyphKeeping Keeping;

void ForgetColumns(KeptGlyph* glyphs, int count, int32_t x1, int32_t x2) {
    for (int i = 0; i < count; ++i)
        if (glyphs[i].x <= x2 && glyphs[i].x + glyphs[i].w - 1 >= x1) glyphs[i].live = false;
}

// While a keeping is open: true when the glyph is on the screen already.
// Otherwise what it will paint over is forgotten and it is kept from now on.
bool GlyphAlreadyThere(const KeptGlyph& g) {
    if (g.y < Keeping.top || g.y + int32_t(ActiveFont().height) - 1 > Keeping.bottom) {
        ForgetKeptGlyphs(g.x, g.y, g.x + g.w - 1, g.y + int32_t(ActiveFont().height) - 1);
        return false;
    }
    bool there = false;
    for (int i = 0; i < KeptGlyphCount && !there; ++i) {
        const KeptGlyph& k = Keeping.kept[i];
        there = k.live && k.x == g.x && k.y == g.y && k.w == g.w && k.code == g.code && k.font == g.font &&
                k.fg == g.fg && k.bg == g.bg;
    }
    if (!there) {
        ForgetColumns(Keeping.kept, KeptGlyphCount, g.x, g.x + g.w - 1);
        ForgetColumns(Keeping.fresh, Keeping.freshCount, g.x, g.x + g.w - 1);
    }
    if (Keeping.freshCount < MaxKeptGlyphs) Keeping.fresh[Keeping.freshCount++] = g;
    else Keeping.overflow = true;
    return there;
}

}  // namespace

int32_t KeptGlyphCount = 0;

void KeepGlyphsBegin(int32_t top, int32_t bottom) {
    if (Keeping.top != top || Keeping.bottom != bottom) KeptGlyphCount = 0;
    Keeping.open = true;
    Keeping.top = top;
    Keeping.bottom = bottom;
    Keeping.freshCount = 0;
    Keeping.overflow = false;
    // Open, the keeping hears every write, so count it as holding glyphs.
    if (KeptGlyphCount == 0) KeptGlyphCount = -1;
}

void KeepGlyphsEnd() {
    if (!Keeping.open) return;
    int count = 0;
    if (!Keeping.overflow)
        for (int i = 0; i < Keeping.freshCount; ++i)
            if (Keeping.fresh[i].live) Keeping.kept[count++] = Keeping.fresh[i];
    Keeping.open = false;
    KeptGlyphCount = count;
}

void ForgetKeptGlyphs(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (y1 > Keeping.bottom || y2 < Keeping.top) return;
    if (!Keeping.open) {
        KeptGlyphCount = 0;
        return;
    }
    if (KeptGlyphCount > 0) ForgetColumns(Keeping.kept, KeptGlyphCount, x1, x2);
    ForgetColumns(Keeping.fresh, Keeping.freshCount, x1, x2);
}

uint32_t WatchedAreasIntact = 0;
static ScreenBox WatchedBoxes[WatchedAreaCount];

void WatchArea(uint32_t area, ScreenBox box) {
    if (area >= WatchedAreaCount) return;
    WatchedBoxes[area] = box;
    WatchedAreasIntact |= 1u << area;
}

void NoteWatchedWrite(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    for (uint32_t area = 0; area < WatchedAreaCount; ++area) {
        const ScreenBox& b = WatchedBoxes[area];
        if (x1 <= b.x2 && x2 >= b.x1 && y1 <= b.y2 && y2 >= b.y1) WatchedAreasIntact &= ~(1u << area);
    }
}

namespace {

// PutChar without the record: answers the width painted, 0 if dropped.
uint32_t DrawGlyph(uint8_t code) {
    const FontData& font = ActiveFont();
    const bool cyrillic = UsesCyrillic(code);
    const uint32_t index = cyrillic ? code - CyrillicFirstCode : code;
    const uint32_t w = cyrillic ? font.cyrillicWidths[index] : font.latinWidths[index];
    const uint16_t* rows = (cyrillic ? font.cyrillicRows : font.latinRows) + index * font.height;
    // 64-bit sums: a cursor set far off screen must not wrap back onto it.
    if (uint64_t(TextCursorX) + w > uint64_t(LcdWidth)) {
        TextCursorX = LcdWidth;
        return 0;
    }
    if (uint64_t(TextCursorY) + font.height > uint64_t(LcdHeight)) return 0;
    const auto x = int32_t(TextCursorX);
    const auto y = int32_t(TextCursorY);
    if (KeptGlyphCount != 0 &&
        (Keeping.open ? GlyphAlreadyThere({x, y, int32_t(w), CurrentFont, ForegroundColour, BackgroundColour, code, true})
                      : (ForgetKeptGlyphs(x, y, x + int32_t(w) - 1, y + font.height - 1), false))) {
        TextCursorX += w;
        return w;
    }
    if (WatchedAreasIntact != 0) NoteWatchedWrite(x, y, x + int32_t(w) - 1, y + font.height - 1);
    // Each row goes out as runs of one colour; the checks above keep the
    // glyph on the screen, so only a colour SetPixel would drop is skipped.
    for (int32_t r = 0; r < font.height; ++r) {
        for (int32_t c = 0; c < int32_t(w);) {
            const bool ink = rows[r] & (0x8000u >> c);
            int32_t end = c + 1;
            while (end < int32_t(w) && bool(rows[r] & (0x8000u >> end)) == ink) ++end;
            const uint32_t colour = ink ? ForegroundColour : BackgroundColour;
            if (colour <= 15) LcdHorizontalRun(x + c, y + r, x + end - 1, colour, 0);
            c = end;
        }
    }
    TextCursorX += w;
    return w;
}

// Draws bytes as one string and records what was painted: the characters up
// to the first one dropped (everything after it is dropped as well).
void DrawString(const char* bytes, size_t length) {
    Run.open = false;
    const auto x = int32_t(TextCursorX);
    const auto y = int32_t(TextCursorY);
    int32_t width = 0;
    size_t drawn = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint32_t w = DrawGlyph(uint8_t(bytes[i]));
        if (w != 0 && drawn == i) {
            width += int32_t(w);
            ++drawn;
        }
    }
    ScreenTextNoteString(x, y, width, ActiveFont().height, bytes, drawn);
}

bool DigitsShareWidth() {
    const FontData& font = ActiveFont();
    for (uint8_t d = '1'; d <= '9'; ++d)
        if (font.latinWidths[d] != font.latinWidths[uint8_t('0')]) return false;
    return true;
}

// Blank columns in the background colour, clipped at the screen's right edge.
void DrawBlank(uint32_t w) {
    if (TextCursorX >= uint32_t(LcdWidth)) return;
    const uint32_t columns = std::min(w, uint32_t(LcdWidth) - TextCursorX);
    const int64_t y = int32_t(TextCursorY);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(y + ActiveFont().height, LcdHeight) - 1;
    if (columns > 0 && top <= bottom && BackgroundColour <= 15) {
        NoteScreenWrite(int32_t(TextCursorX), int32_t(top), int32_t(TextCursorX + columns - 1), int32_t(bottom));
        LcdFillRect(int32_t(TextCursorX), int32_t(top), int32_t(TextCursorX + columns - 1), int32_t(bottom), BackgroundColour, 0);
    }
    TextCursorX += columns;
}

// One character in a digit cell (a wider glyph keeps its width); answers the
// width painted, 0 if dropped as DrawGlyph drops it.
uint32_t DrawFigure(uint8_t code, uint32_t cell) {
    const uint32_t w = CharWidth(code);
    if (w >= cell) return DrawGlyph(code);
    if (uint64_t(TextCursorX) + cell > uint64_t(LcdWidth)) {
        TextCursorX = LcdWidth;
        return 0;
    }
    if (uint64_t(TextCursorY) + ActiveFont().height > uint64_t(LcdHeight)) return 0;
    const uint32_t left = (cell - w) / 2;
    DrawBlank(left);
    DrawGlyph(code);
    DrawBlank(cell - w - left);
    return cell;
}

bool RunEntryIsLast() {
    if (ScreenTextCount() == 0) return false;
    const ScreenTextEntry& e = ScreenTextAt(ScreenTextCount() - 1);
    return e.x == Run.x && e.y == Run.y && e.w == Run.w && e.bytes.size() == Run.length &&
           std::memcmp(e.bytes.data(), Run.bytes, Run.length) == 0;
}

bool RunContinuesAt(int32_t x, int32_t y) {
    return Run.open && Run.x + Run.w == x && Run.y == y && Run.font == CurrentFont && Run.fg == ForegroundColour &&
           Run.bg == BackgroundColour && Run.slot == LanguageSlot() && Run.length < sizeof Run.bytes &&
           RunEntryIsLast();
}

}  // namespace

void SelectFont(uint32_t fontId) {
    if (fontId >= FontCount) return;   // not a font: keep the current one
    CurrentFont = fontId;
    FontHeight = Fonts[fontId].height;
}

void InvertTextBar(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t rise = FontBarRise[CurrentFont];
    InvertRect(x, y - rise, width, height + rise);
}

void FillTextBar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    const int32_t rise = FontBarRise[CurrentFont];
    FillRect(x, y - rise, width, height + rise, colour);
}

void GotoXY(uint32_t x, uint32_t y) {
    TextCursorX = x;
    TextCursorY = y;
}

void SetNormalColours() {
    ForegroundColour = 1;
    BackgroundColour = 0;
}

void SetInverseColours() {
    ForegroundColour = 0;
    BackgroundColour = 1;
}

uint32_t CharWidth(uint8_t code) {
    const FontData& font = ActiveFont();
    return UsesCyrillic(code) ? font.cyrillicWidths[code - CyrillicFirstCode] : font.latinWidths[code];
}

void PutChar(uint8_t code) {
    const auto x = int32_t(TextCursorX);
    const auto y = int32_t(TextCursorY);
    const uint32_t w = DrawGlyph(code);
    if (w == 0) return;
    if (!RunContinuesAt(x, y)) {
        Run = CharRun{true, x, y, 0, CurrentFont, ForegroundColour, BackgroundColour, LanguageSlot(), 0, {}};
    }
    Run.w += int32_t(w);
    Run.bytes[Run.length++] = char(code);
    ScreenTextNoteString(Run.x, Run.y, Run.w, ActiveFont().height, Run.bytes, Run.length);
}

void PutString(const char* text) { DrawString(text, std::strlen(text)); }

uint32_t StringWidth(const char* text) {
    uint32_t width = 0;
    for (; *text; ++text) width += CharWidth(uint8_t(*text));
    return width;
}

void PutStringRight(const char* text) {
    const int64_t x = int64_t(TextCursorX) - StringWidth(text);
    TextCursorX = x < 0 ? 0 : uint32_t(x);
    PutString(text);
}

void PutStringCentred(const char* text) {
    const int64_t x = int64_t(TextCursorX) - StringWidth(text) / 2;
    TextCursorX = x < 0 ? 0 : uint32_t(x);
    PutString(text);
}

int PrintF(const char* format, ...) {
    char buffer[PrintBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return 0;
    // vsnprintf has cut the text at 127 bytes and terminated it.
    const size_t length = std::strlen(buffer);
    DrawString(buffer, length);
    return int(length);
}

void PutFigures(const char* text) {
    if (!DigitsShareWidth()) {
        PutString(text);
        return;
    }
    Run.open = false;
    const auto x = int32_t(TextCursorX);
    const auto y = int32_t(TextCursorY);
    const uint32_t cell = CharWidth('0');
    const size_t length = std::strlen(text);
    int32_t width = 0;
    size_t drawn = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint32_t w = DrawFigure(uint8_t(text[i]), cell);
        if (w != 0 && drawn == i) {
            width += int32_t(w);
            ++drawn;
        }
    }
    ScreenTextNoteString(x, y, width, ActiveFont().height, text, drawn);
}

int PrintFiguresF(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return 0;
    PutFigures(buffer);
    return int(std::strlen(buffer));
}

static ModuleState<TextCursorX, TextCursorY, CurrentFont, FontHeight, ForegroundColour, BackgroundColour, Run> TextState;

// What is kept, and what the watched areas' drawers remember, holds only
// while the screen is the one it was kept on: a new run or a state put back
// forgets it.
void TextResetForNewRun() {
    TextState.Reset();
    Keeping = {};
    KeptGlyphCount = 0;
    WatchedAreasIntact = 0;
}
void TextCopyState(StateCopyOp op) {
    TextState.Copy(op);
    if (op == StateCopyOp::PutBack) {
        Keeping = {};
        KeptGlyphCount = 0;
        WatchedAreasIntact = 0;
    }
}
