// The four LCD fonts and the text output on the LcdSurface cells: glyph
// placement and the two dropping rules, alignment, the language rule for
// codes 192..255, formatted output and the screen-text record.
#include "headless.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/font_data.h"
#include "../../firmware/display/languages.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Points into the font tables and owns nothing. The row count is not kept here, so the helpers
// below take the font id as well, and it must be the font the glyph came from or they read the
// wrong number of rows.
struct GlyphRef {
    const uint16_t* rows;
    uint32_t width;
};

// Rows of all codes lie end to end, f.height words per code. In a font 11 rows high, 'A' (65)
// starts at word 715.
GlyphRef LatinGlyph(uint32_t font, uint8_t code) {
    const FontData& f = Fonts[font];
    return {f.latinRows + code * f.height, f.latinWidths[code]};
}

// The Cyrillic tables start at code 192, so 201 is entry 9. A code below 192 would index in front
// of the table.
GlyphRef CyrillicGlyph(uint32_t font, uint8_t code) {
    const FontData& f = Fonts[font];
    return {f.cyrillicRows + (code - 192) * f.height, f.cyrillicWidths[code - 192]};
}

// Ink rows of a glyph: first and last row with a set pixel, -1 if none.
std::pair<int, int> InkRows(uint32_t font, GlyphRef g) {
    int first = -1, last = -1;
    for (int r = 0; r < Fonts[font].height; ++r)
        if (g.rows[r]) {
            // -1 doubles as "no ink seen yet", so a blank glyph comes back as {-1, -1}; the spacer
            // check relies on that.
            if (first < 0) first = r;
            last = r;
        }
    return {first, last};
}

bool SameGlyph(uint32_t font, GlyphRef a, GlyphRef b) {
    // Width counts too: equal ink with a different advance is a different glyph.
    if (a.width != b.width) return false;
    for (int r = 0; r < Fonts[font].height; ++r)
        if (a.rows[r] != b.rows[r]) return false;
    return true;
}

// Cells painted by a glyph of the given colours at (x, y), compared with
// what the screen holds.
::testing::AssertionResult GlyphPaintedAt(uint32_t font, GlyphRef g, int x, int y, uint32_t fg, uint32_t bg) {
    for (int r = 0; r < Fonts[font].height; ++r)
        for (int c = 0; c < int(g.width); ++c) {
            // Bit 15 is the leftmost column. Background cells are compared as well as ink, so a
            // glyph drawn without its paper fails.
            uint32_t want = (g.rows[r] & (0x8000u >> c)) ? fg : bg;
            if (GetPixel(x + c, y + r) != want)
                return ::testing::AssertionFailure() << "pixel (" << x + c << ", " << y + r << ") is "
                                                     << GetPixel(x + c, y + r) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// Cells that differ from the given colour.
int CellsNot(uint32_t colour) {
    // Scans the whole 320 x 240 screen. Next to GlyphPaintedAt, which looks inside one cell only,
    // this is what shows that nothing was painted elsewhere.
    int n = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) n += GetPixel(x, y) != colour;
    return n;
}

struct FontsTest : ::testing::Test {
    // CurrentLanguage points at this member during a test, so a test switches language by
    // assigning to it and leaves the pointer alone.
    int32_t language = int32_t(LanguageTable[0].name);
    const int32_t* savedLanguage = nullptr;

    void SetUp() override {
        HeadlessResetForNewRun(HeadlessConfig{});
        // Read after the headless reset, so TearDown brings back the pointer as that reset left
        // it.
        savedLanguage = CurrentLanguage;
        CurrentLanguage = &language;
        TextResetForNewRun();
        // Gives every test a screen of colour 0, the state CellsNot(0) counts from, and then an
        // empty text record.
        FillRect(0, 0, 320, 240, 0);
        ScreenTextClear();
    }
    // The fixture object dies with its test, so the global must not go on pointing at its member.
    void TearDown() override { CurrentLanguage = savedLanguage; }
};

TEST_F(FontsTest, EveryGlyphFitsItsAdvanceAndTheFontsKeepTheirPromises) {
    for (uint32_t font = 0; font < FontCount; ++font) {
        const FontData& f = Fonts[font];
        EXPECT_EQ(f.height, FontHeights[font]);
        for (int set = 0; set < 2; ++set) {
            // The Latin set covers all 256 byte values, the Cyrillic set only 192..255.
            const int count = set == 0 ? 256 : 64;
            for (int i = 0; i < count; ++i) {
                const uint8_t w = set == 0 ? f.latinWidths[i] : f.cyrillicWidths[i];
                const uint16_t* rows = (set == 0 ? f.latinRows : f.cyrillicRows) + i * f.height;
                // These two are ASSERTs because the mask below shifts by w and is meaningful for
                // 1..16 only.
                ASSERT_GE(w, 1) << "font " << font << " set " << set << " code " << i;
                ASSERT_LE(w, 16) << "font " << font << " set " << set << " code " << i;
                // The columns to the right of the advance: w = 9 gives 0x007F, the seven low bits.
                // At the full 16 there are none left.
                const uint16_t beyond = w == 16 ? 0 : uint16_t(0xFFFFu >> w);
                for (int r = 0; r < f.height; ++r)
                    EXPECT_EQ(rows[r] & beyond, 0) << "ink past the advance: font " << font << " set " << set
                                                   << " code " << i << " row " << r;
            }
        }
        // Font 0 is held to the ink rule only; its digits, for one, differ in width.
        if (font == 0) continue;
        // Codes 1..8 are blank glyphs exactly as wide as their code. The alignment and PrintF
        // tests below build strings of known pixel width from them.
        for (uint8_t n = 1; n <= 8; ++n) {
            EXPECT_EQ(LatinGlyph(font, n).width, n) << "spacer " << int(n) << " in font " << font;
            EXPECT_EQ(InkRows(font, LatinGlyph(font, n)).first, -1) << "spacer " << int(n) << " in font " << font;
        }
        for (uint8_t d = '1'; d <= '9'; ++d)
            EXPECT_EQ(LatinGlyph(font, d).width, LatinGlyph(font, '0').width) << "digit " << d << " in font " << font;
        // 147, the parallel sign: two strokes side by side.
        const GlyphRef par = LatinGlyph(font, 147);
        bool twoStrokes = false;
        for (int r = 0; r < f.height; ++r) {
            const uint16_t row = par.rows[r];
            // XOR with the row shifted by one leaves a bit wherever neighbouring pixels differ, so
            // each stroke gives two. 0x6600 ^ 0x3300 = 0x5500 has four bits, hence two strokes; a
            // single bar would give two.
            const int edges = __builtin_popcount(uint32_t(row ^ (row >> 1)) & 0xFFFFu);
            twoStrokes = twoStrokes || edges == 4;
        }
        EXPECT_TRUE(twoStrokes) << "font " << font;
    }
}

TEST_F(FontsTest, AccentsSitAboveTheirCapitalsAndDescendersBelowTheBaseline) {
    struct Case {
        bool cyrillic;
        uint8_t code;
        // A Latin code for the Cyrillic cases too: it supplies a letter standing on the baseline
        // to measure against, not the same letter without its mark.
        uint8_t plain;   // the letter without the mark (Latin code)
        bool below;      // the mark is below the baseline (descender, cedilla)
    };
    const std::vector<Case> cases = {
        {false, 192, 'A', false}, {false, 197, 'A', false}, {false, 201, 'E', false}, {false, 214, 'O', false},
        {false, 220, 'U', false}, {false, 199, 'C', true},  {false, 'g', 'a', true},  {false, 'p', 'a', true},
        {false, 'y', 'a', true},  {true, 201, 'N', false},  {true, 217, 'N', true},   {true, 214, 'N', true},
        {true, 240, 'a', true},   {true, 243, 'a', true},
    };
    for (uint32_t font = 0; font < FontCount; ++font)
        for (const Case& c : cases) {
            const GlyphRef g = c.cyrillic ? CyrillicGlyph(font, c.code) : LatinGlyph(font, c.code);
            const auto ink = InkRows(font, g);
            const auto plain = InkRows(font, LatinGlyph(font, c.plain));
            if (c.below) {
                // Rows count downwards, so a larger last row means ink below the baseline. The top
                // edge is not compared, since 'g' and 'a' need not match there.
                EXPECT_GT(ink.second, plain.second) << "font " << font << " code " << int(c.code);
            } else {
                // On the baseline, with the mark at least as high as the plain
                // letter reaches (font 2 shortens capitals under their marks).
                EXPECT_EQ(ink.second, plain.second) << "font " << font << " code " << int(c.code);
                EXPECT_LE(ink.first, plain.first) << "font " << font << " code " << int(c.code);
                // Needed because both row checks also pass for a plain letter whose mark was left
                // out.
                EXPECT_FALSE(SameGlyph(font, g, LatinGlyph(font, c.plain))) << "font " << font << " code " << int(c.code);
            }
        }
}

TEST_F(FontsTest, Font2CapitalsShareOneHeightUnderTheirMarks) {
    // Every capital fills the same rows whatever stands above it, so that
    // "MÉMOIRE" and "НАСТРОЙКИ" read as capitals; a marked capital is its
    // plain capital row for row with the mark on the row above.
    struct Case {
        bool cyrillic;
        uint8_t code;
        uint8_t plain;
    };
    const std::vector<Case> cases = {
        {false, 192, 'A'}, {false, 194, 'A'}, {false, 196, 'A'}, {false, 200, 'E'}, {false, 201, 'E'},
        {false, 202, 'E'}, {false, 203, 'E'}, {false, 206, 'I'}, {false, 207, 'I'}, {false, 209, 'N'},
        {false, 212, 'O'}, {false, 214, 'O'}, {false, 217, 'U'}, {false, 219, 'U'}, {false, 220, 'U'},
        {false, 221, 'Y'}, {true, 201, 201},   // short I over the Cyrillic I (Latin code 201 is É)
    };
    const auto capitals = InkRows(Font9x11, LatinGlyph(Font9x11, 'H'));
    for (const Case& c : cases) {
        const GlyphRef g = c.cyrillic ? CyrillicGlyph(Font9x11, c.code) : LatinGlyph(Font9x11, c.code);
        // The Cyrillic case is matched with Cyrillic code 200, and its plain value serves the
        // failure message only.
        const GlyphRef plain = c.cyrillic ? CyrillicGlyph(Font9x11, 200) : LatinGlyph(Font9x11, c.plain);
        EXPECT_EQ(InkRows(Font9x11, plain), capitals) << int(c.plain);
        // An ASSERT, as the row comparison below means little if the mark is not exactly one row
        // high above the capital.
        ASSERT_EQ(InkRows(Font9x11, g).first, capitals.first - 1) << "the mark of " << int(c.code);
        // Starts below the mark and runs to the bottom of the cell, so stray ink under the
        // baseline would show as well.
        for (int r = capitals.first; r < Fonts[Font9x11].height; ++r)
            EXPECT_EQ(g.rows[r], plain.rows[r]) << "row " << r << " of " << int(c.code);
    }
    for (uint8_t code : {uint8_t('0'), uint8_t('7'), uint8_t('&'), uint8_t('M')})
        EXPECT_EQ(InkRows(Font9x11, LatinGlyph(Font9x11, code)), capitals) << code;
    EXPECT_EQ(InkRows(Font9x11, LatinGlyph(Font9x11, 'a')).first, 3) << "small letters stay small";
}

TEST_F(FontsTest, PeriodAndColonAreDotsAndTheAmpersandHasCapitalHeight) {
    for (uint32_t font : {Font9x10, Font9x11}) {
        for (uint8_t code : {uint8_t('.'), uint8_t(':')}) {
            const GlyphRef g = LatinGlyph(font, code);
            for (int r = 0; r < Fonts[font].height; ++r)
                if (g.rows[r]) {
                    EXPECT_EQ(__builtin_popcount(g.rows[r]), 2) << "font " << font << " code " << code << " row " << r;
                    // In a two-row dot each ink row has its twin on one side and a blank row on
                    // the other, so the OR of both neighbours gives the row itself. A dot one row
                    // high fails, its neighbours both being blank.
                    EXPECT_EQ(g.rows[r], g.rows[r - 1] | g.rows[r + 1]) << "2 x 2 dots: font " << font << " row " << r;
                }
        }
        EXPECT_EQ(InkRows(font, LatinGlyph(font, '&')), InkRows(font, LatinGlyph(font, 'H'))) << "font " << font;
    }
}

TEST_F(FontsTest, FiguresKeepToTheDigitCells) {
    // Padded numbers end at one x and a date-time's separators take a digit
    // cell each, in every font whose digits share a width; the record holds
    // the characters as printed.
    const std::vector<std::string> numbers = {" 100.0", "  66.7", " -12.5", "1000.0"};
    for (uint32_t font : {Font9x10, Font9x11, Font14x16}) {
        SelectFont(font);
        const uint32_t cell = CharWidth('0');
        for (const std::string& n : numbers) {
            ScreenTextClear();
            GotoXY(30, 100);
            PutFigures(n.c_str());
            // All four numbers are six characters long, and the spaces, sign and point take a full
            // digit cell like the figures do.
            EXPECT_EQ(TextCursorX, 30 + 6 * cell) << "font " << font << " \"" << n << '"';
            ASSERT_EQ(ScreenTextCount(), 1u);
            EXPECT_EQ(ScreenTextAt(0).bytes, n);
            EXPECT_EQ(ScreenTextAt(0).w, int32_t(6 * cell));
        }
        GotoXY(0, 150);
        // Prints 29/02/2024-11:12:13, which is 14 digits and 5 separators; the return value is
        // that character count.
        EXPECT_EQ(PrintFiguresF("%02d/%02d/%04d-%02d:%02d:%02d", 29, 2, 2024, 11, 12, 13), 19);
        EXPECT_EQ(TextCursorX, 19 * cell) << "font " << font;
    }
    // A narrow glyph sits in the middle of its cell, the rest of the cell blank.
    SelectFont(Font9x11);
    // The screen is filled with the ink colour first. The 0 pixels expected below can then come
    // only from PutFigures painting the blank sides of the cell.
    FillRect(0, 0, 320, 240, 1);
    GotoXY(50, 20);
    PutFigures(".");
    const uint32_t dot = CharWidth('.'), cell = CharWidth('0');
    // Rounds down, so an odd spare pixel goes to the right: 5 spare pixels split into 2 and 3.
    const int left = int(cell - dot) / 2;
    EXPECT_TRUE(GlyphPaintedAt(Font9x11, LatinGlyph(Font9x11, '.'), 50 + left, 20, 1, 0));
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < left; ++c) EXPECT_EQ(GetPixel(50 + c, 20 + r), 0u);
        for (int c = left + int(dot); c < int(cell); ++c) EXPECT_EQ(GetPixel(50 + c, 20 + r), 0u);
    }
    // Font 0's digits differ (its narrow 1): printed as they stand.
    SelectFont(Font6x9);
    GotoXY(0, 200);
    PutFigures("11:05");
    EXPECT_EQ(TextCursorX, StringWidth("11:05"));
    // A figure past the right edge parks the cursor there and is dropped.
    SelectFont(Font9x11);
    ScreenTextClear();
    // The '1' ends at 319, leaving one pixel. The space no longer fits and parks the cursor at
    // 320, so the '2' is dropped too.
    GotoXY(320 - cell - 1, 60);
    PutFigures("1 2");
    EXPECT_EQ(TextCursorX, 320u);
    ASSERT_EQ(ScreenTextCount(), 1u);
    EXPECT_EQ(ScreenTextAt(0).bytes, "1");
}

TEST_F(FontsTest, PutCharPaintsTheWholeCellAndAdvances) {
    for (uint32_t font = 0; font < FontCount; ++font) {
        FillRect(0, 0, 320, 240, 0);
        SelectFont(font);
        EXPECT_EQ(FontHeight, Fonts[font].height);
        // Both colours differ from the cleared screen's 0; otherwise CellsNot(0) below would miss
        // part of the cell.
        ForegroundColour = 2;
        BackgroundColour = 5;
        GotoXY(10, 20);
        PutChar('R');
        const GlyphRef g = LatinGlyph(font, 'R');
        EXPECT_TRUE(GlyphPaintedAt(font, g, 10, 20, 2, 5)) << "font " << font;
        EXPECT_EQ(TextCursorX, 10 + g.width);
        EXPECT_EQ(TextCursorY, 20u);
        EXPECT_EQ(CellsNot(0), int(g.width) * Fonts[font].height) << "nothing outside the cell";
    }
}

TEST_F(FontsTest, SelectFontIgnoresAnIdThatIsNoFont) {
    SelectFont(Font14x16);
    // Ids run from 0 to 3, so 4 is the first one past the table. The earlier font and its height
    // must both stay.
    SelectFont(4);
    EXPECT_EQ(CurrentFont, uint32_t(Font14x16));
    EXPECT_EQ(FontHeight, 16);
}

TEST_F(FontsTest, AGlyphPastTheRightEdgeParksTheCursorAtTheEdge) {
    SelectFont(Font9x11);
    const uint32_t w = CharWidth('W');

    // One pixel too many drops the whole glyph; it is not clipped at the edge.
    GotoXY(320 - w + 1, 30);   // would end at 321
    PutChar('W');
    EXPECT_EQ(TextCursorX, 320u);
    EXPECT_EQ(CellsNot(0), 0);
    // The narrow '.' might still have fitted where the 'W' did not. Parking the cursor at 320 is
    // what keeps later characters from filling the gap.
    PutChar('.');   // and the rest of the line is dropped
    EXPECT_EQ(TextCursorX, 320u);
    EXPECT_EQ(CellsNot(0), 0);

    GotoXY(320 - w, 30);   // ends exactly at 320
    PutChar('W');
    EXPECT_TRUE(GlyphPaintedAt(Font9x11, LatinGlyph(Font9x11, 'W'), 320 - w, 30, 1, 0));
    EXPECT_EQ(TextCursorX, 320u);

    // Read as a signed number this cursor would be -16, just left of the screen, so the edge test
    // has to treat it as unsigned.
    GotoXY(0xFFFFFFF0u, 30);   // far off screen: no wrap-around onto it
    PutChar('W');
    EXPECT_EQ(TextCursorX, 320u);
}

TEST_F(FontsTest, ALineBelowTheBottomDrawsNothingAndKeepsTheCursor) {
    SelectFont(Font14x16);
    // Unlike the right edge, the bottom rule leaves the cursor where it was and records no text.
    GotoXY(40, 225);   // 225 + 16 > 240
    PutString("Low");
    EXPECT_EQ(TextCursorX, 40u);
    EXPECT_EQ(TextCursorY, 225u);
    EXPECT_EQ(CellsNot(0), 0);
    EXPECT_EQ(ScreenTextCount(), 0u);

    GotoXY(40, 224);   // the last row that fits
    PutChar('L');
    EXPECT_TRUE(GlyphPaintedAt(Font14x16, LatinGlyph(Font14x16, 'L'), 40, 224, 1, 0));
}

TEST_F(FontsTest, RightAlignedAndCentredTextsNeverStartLeftOfZero) {
    SelectFont(Font9x11);
    // 100 pixels: spacers 8 x 12 and 4.
    const std::string hundred = std::string(12, '\x08') + "\x04";
    // 101 pixels wide, to show how half of an odd width is rounded.
    const std::string hundredOne = hundred + "\x01";
    ASSERT_EQ(StringWidth(hundred.c_str()), 100u);
    struct Case {
        const char* what;
        void (*put)(const char*);
        const std::string* text;
        // The cursor passed in is the centre or the right end of the text; start is the left edge
        // expected from it.
        uint32_t cursor;
        int32_t start;
    };
    // Centred at 160 the text starts at 160 - 50 = 110, and with 101 pixels the half is still 50.
    // Centred at 30 it would start at -20, and right-aligned at 30 at -70; both are held at 0.
    const std::vector<Case> cases = {
        {"centred at 30", PutStringCentred, &hundred, 30, 0},
        {"centred at 160", PutStringCentred, &hundred, 160, 110},
        {"centred, odd width rounds down", PutStringCentred, &hundredOne, 160, 110},
        {"right at 30", PutStringRight, &hundred, 30, 0},
        {"right at 250", PutStringRight, &hundred, 250, 150},
    };
    for (const Case& c : cases) {
        ScreenTextClear();
        GotoXY(c.cursor, 50);
        c.put(c.text->c_str());
        ASSERT_EQ(ScreenTextCount(), 1u) << c.what;
        EXPECT_EQ(ScreenTextAt(0).x, c.start) << c.what;
        // The cursor ends behind the text as drawn, so a text held at 0 moves it to 100 although
        // it was set to 30.
        EXPECT_EQ(TextCursorX, uint32_t(c.start) + StringWidth(c.text->c_str())) << c.what;
    }
}

TEST_F(FontsTest, Code192IsCyrillicAInRussianAndAGraveElsewhere) {
    for (uint32_t font = 0; font < FontCount; ++font)
        for (const LanguageRow& row : LanguageTable) {
            const struct {
                int32_t language;
                bool cyrillic;
            } l = {int32_t(row.name), row.codePage == CodePage::Cyrillic};
            // Takes effect through the pointer set in SetUp, with no further call, so the next
            // PutChar and CharWidth already follow the new language.
            language = l.language;
            SelectFont(font);
            FillRect(0, 0, 320, 240, 0);
            GotoXY(60, 60);
            PutChar(192);
            const GlyphRef want = l.cyrillic ? CyrillicGlyph(font, 192) : LatinGlyph(font, 192);
            EXPECT_TRUE(GlyphPaintedAt(font, want, 60, 60, 1, 0)) << "font " << font << " language " << l.language;
            // Checks both directions at once: the glyphs must match under a Cyrillic code page and
            // must differ under the others.
            EXPECT_EQ(SameGlyph(font, want, LatinGlyph(font, 'A')), l.cyrillic)
                << "Cyrillic A looks like A, A grave does not: font " << font;
            // The width follows the same rule: 223 is sharp s or ya.
            EXPECT_EQ(CharWidth(223), (l.cyrillic ? CyrillicGlyph(font, 223) : LatinGlyph(font, 223)).width);
            // Codes below 192 never change.
            EXPECT_EQ(CharWidth(191), LatinGlyph(font, 191).width);
        }
}

TEST_F(FontsTest, TheStatusLineMemoryFigureFitsFrom275) {
    SelectFont(Font6x9);
    // The three values fill the %3ld field with three, two and one digits, so the text stays eight
    // characters long.
    for (long percent : {100L, 99L, 0L}) {
        FillRect(0, 0, 320, 9, 0);
        ScreenTextClear();
        // From 275 there are 45 pixels left. Eight characters of 6 pixels would need 48, which is
        // why the colon and the 1 must be narrower, as checked at the end.
        GotoXY(275, 0);
        PrintF("Mem:%3ld%%", percent);
        ASSERT_EQ(ScreenTextCount(), 1u);
        char expected[16];
        std::snprintf(expected, sizeof expected, "Mem:%3ld%%", percent);
        // A character dropped at the right edge would be missing from the record, so equality
        // shows that all eight were painted.
        EXPECT_EQ(ScreenTextAt(0).bytes, expected) << "every character drawn";
        EXPECT_LE(TextCursorX, 320u);
    }
    EXPECT_LT(CharWidth(':'), 6u);
    EXPECT_LT(CharWidth('1'), 6u);
}

TEST_F(FontsTest, PrintFCutsAt127Bytes) {
    SelectFont(Font9x10);
    // Even 200 of these end well before x = 320, so any cut comes from the byte limit and not from
    // the right edge.
    const std::string spacers(200, '\x01');   // 1 pixel each, so all fit on the line
    struct Case {
        size_t length;
        int drawn;
    };
    for (Case c : {Case{126, 126}, Case{127, 127}, Case{128, 127}, Case{200, 127}}) {
        ScreenTextClear();
        GotoXY(0, 100);
        // The result is the number of characters drawn: a text of 200 returns 127, where snprintf
        // would report 200.
        EXPECT_EQ(PrintF("%s", spacers.substr(0, c.length).c_str()), c.drawn) << c.length;
        EXPECT_EQ(TextCursorX, uint32_t(c.drawn)) << c.length;
        ASSERT_EQ(ScreenTextCount(), 1u);
        EXPECT_EQ(ScreenTextAt(0).bytes.size(), size_t(c.drawn));
    }
    GotoXY(0, 120);
    // The stars take their width and precision from the arguments: 6 and 2 give "  3.14", 4 gives
    // "0009". The fields of 1, 2, 4, 6 and 4 characters with four bars make 21.
    EXPECT_EQ(PrintF("%d|%02d|%3ld%%|%*.*f|%0*d", 7, 5, 42L, 6, 2, 3.14159, 4, 9), 21);
    EXPECT_EQ(ScreenTextAt(ScreenTextCount() - 1).bytes, "7|05| 42%|  3.14|0009");
}

TEST_F(FontsTest, TheScreenTextRecordHoldsWhatWasDrawn) {
    SelectFont(Font9x11);
    GotoXY(10, 40);
    PutString("Range");
    ASSERT_EQ(ScreenTextCount(), 1u);
    const ScreenTextEntry& e = ScreenTextAt(0);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 40);
    // The entry's box is the text cell: its width is the sum of the advances and its height that
    // of the font, not the extent of the ink.
    EXPECT_EQ(e.w, int32_t(StringWidth("Range")));
    EXPECT_EQ(e.h, 11);
    EXPECT_EQ(e.bytes, "Range");

    // Characters printed one by one on a line merge; a jump starts a new entry.
    GotoXY(10, 80);
    for (char ch : std::string("123")) PutChar(uint8_t(ch));
    // Same line but away from the cursor, so 'm' may not join "123" although y is equal.
    GotoXY(200, 80);
    PutChar('m');
    ASSERT_EQ(ScreenTextCount(), 3u);
    EXPECT_EQ(ScreenTextAt(1).bytes, "123");
    EXPECT_EQ(ScreenTextAt(1).w, int32_t(StringWidth("123")));
    EXPECT_EQ(ScreenTextAt(2).bytes, "m");

    // Once the run is cleared away, the next character starts afresh.
    GotoXY(10, 120);
    PutChar('a');
    // Covers all 11 rows of the 'a' and removes its entry, but leaves the cursor behind it. 'b'
    // therefore becomes entry 3 and starts one 'a' width after x = 10.
    FillRect(0, 120, 320, 11, 0);
    PutChar('b');
    ASSERT_EQ(ScreenTextCount(), 4u);
    EXPECT_EQ(ScreenTextAt(3).bytes, "b");
    EXPECT_EQ(ScreenTextAt(3).x, int32_t(10 + CharWidth('a')));

    // A string cut at the right edge records only what it painted.
    ScreenTextClear();
    const uint32_t w = StringWidth("AB");
    // "AB" ends exactly at 320 and is kept; 'C' is the first character that does not fit, so it
    // and 'D' are left out of the record.
    GotoXY(320 - w, 150);
    PutString("ABCD");
    ASSERT_EQ(ScreenTextCount(), 1u);
    EXPECT_EQ(ScreenTextAt(0).bytes, "AB");
    EXPECT_EQ(ScreenTextAt(0).w, int32_t(w));
    EXPECT_EQ(TextCursorX, 320u);
}

}  // namespace
