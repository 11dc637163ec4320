// Drawing primitives and RleImage decoding on the LcdSurface cells.
#include "headless.h"
#include "host.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using Points = std::set<std::pair<int, int>>;

Points Inked() {
    Points p;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (GetPixel(x, y) != 0) p.insert({x, y});
    return p;
}

Points Span(int x1, int x2, int y1, int y2, int step = 1) {
    Points p;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; x += step) p.insert({x, y});
    return p;
}

// The whole surface in background colour, without ClearScreen's soft-key bars.
void Blank() { FillRect(0, 0, 320, 240, 0); }

struct DrawTest : ::testing::Test {
    void SetUp() override {
        HeadlessResetForNewRun(HeadlessConfig{});
        InitPalette();
        Blank();
        ForegroundColour = 1;
        BackgroundColour = 0;
    }
};

struct LineCase {
    const char* what;
    void (*draw)();
    Points expected;
};

TEST_F(DrawTest, LinesAndRectanglesClipAsWritten) {
    const std::vector<LineCase> cases = {
        {"hline past the right edge", [] { DrawHLine(300, 10, 50, 1); }, Span(300, 319, 10, 10)},
        {"hline below the screen", [] { DrawHLine(10, 240, 20, 1); }, {}},
        {"hline from x 320", [] { DrawHLine(320, 5, 3, 1); }, {}},
        {"hline starting left of 0", [] { DrawHLine(-2, 5, 10, 1); }, {}},
        {"hline length 0", [] { DrawHLine(5, 5, 0, 1); }, {}},
        {"dotted hline", [] { DrawHLine(10, 10, 5, 0x101); }, Span(10, 14, 10, 10, 2)},
        {"dotted hline clipped per pixel", [] { DrawHLine(316, 3, 10, 0x101); }, Span(316, 318, 3, 3, 2)},
        {"hline colour 16", [] { DrawHLine(5, 5, 10, 16); }, {}},
        {"vline past the bottom", [] { DrawVLine(5, 230, 20, 1); }, Span(5, 5, 230, 239)},
        {"vline from x 320", [] { DrawVLine(320, 0, 20, 1); }, {}},
        {"dotted vline", [] { DrawVLine(7, 0, 4, 0x101); }, {{7, 0}, {7, 2}}},
        {"fill width 0", [] { FillRect(10, 10, 0, 5, 1); }, {}},
        {"fill height 0", [] { FillRect(10, 10, 5, 0, 1); }, {}},
        {"fill clipped at both edges", [] { FillRect(318, 238, 5, 5, 1); }, Span(318, 319, 238, 239)},
        {"fill", [] { FillRect(2, 3, 3, 2, 1); }, Span(2, 4, 3, 4)},
        {"dotted fill gives stripes", [] { FillRect(0, 0, 4, 2, 0x101); }, Span(0, 2, 0, 1, 2)},
        {"frame", [] { DrawFrame(0, 0, 3, 3, 1); }, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"pixel outside", [] { SetPixel(320, 0, 1); SetPixel(-1, 0, 1); SetPixel(0, 240, 1); }, {}},
        {"vline from above the screen", [] { DrawVLine(5, -3, 5, 1); }, Span(5, 5, 0, 1)},
        {"vline left of 0", [] { DrawVLine(-1, 0, 5, 1); }, {}},
        {"vline colour 16", [] { DrawVLine(5, 0, 5, 16); }, {}},
        {"vline taller than the screen", [] { DrawVLine(9, -100, 1000, 1); }, Span(9, 9, 0, 239)},
        {"fill starting left of 0", [] { FillRect(-1, 0, 5, 2, 1); }, {}},
        {"fill from above the screen", [] { FillRect(0, -2, 2, 4, 1); }, Span(0, 1, 0, 1)},
        {"dotted fill from left of 0", [] { FillRect(-3, 0, 8, 2, 0x101); }, Span(1, 3, 0, 1, 2)},
        {"dotted fill past the right edge", [] { FillRect(316, 0, 10, 1, 0x101); }, Span(316, 318, 0, 0, 2)},
        {"invert clipped at the edges", [] { InvertRect(318, 238, 5, 5); InvertRect(-2, 0, 4, 1); },
         Points{{318, 238}, {319, 238}, {318, 239}, {319, 239}, {0, 0}, {1, 0}}},
    };
    for (const LineCase& c : cases) {
        Blank();
        c.draw();
        EXPECT_EQ(Inked(), c.expected) << c.what;
    }
}

TEST_F(DrawTest, ClearScreenLeavesTheSoftKeyBars) {
    FillRect(0, 0, 320, 240, 4);
    ClearScreen();
    Points bars;
    for (int slot = 0; slot < 4; ++slot) {
        Points bar = Span(79 * slot + 2, 79 * slot + 78, 227, 239);
        bars.insert(bar.begin(), bar.end());
    }
    EXPECT_EQ(Inked(), bars);
}

TEST_F(DrawTest, InvertRectSwapsInkAndBackgroundAndTurnsOtherColoursToInk) {
    SetPixel(1, 1, 1);
    SetPixel(2, 2, 4);
    InvertRect(0, 0, 4, 4);
    EXPECT_EQ(GetPixel(0, 0), 1u);
    EXPECT_EQ(GetPixel(1, 1), 0u);
    EXPECT_EQ(GetPixel(2, 2), 0u);
    InvertRect(0, 0, 4, 4);
    EXPECT_EQ(GetPixel(0, 0), 0u);
    EXPECT_EQ(GetPixel(1, 1), 1u);
    EXPECT_EQ(GetPixel(2, 2), 1u);   // colour 4 ends up as ink
    EXPECT_EQ(GetPixel(4, 4), 0u);
}

TEST_F(DrawTest, MirrorHoldsThePaletteColours) {
    SetPixel(0, 0, 4);
    EXPECT_EQ(LcdRgb[0], 0xff0000ffu);
    EXPECT_EQ(LcdRgb[1], 0xffe0e0e0u);
    SetPaletteEntry(4, 1, 2, 3);
    EXPECT_EQ(LcdRgb[0], 0xff0000ffu);   // drawn pixels keep their colour
    SetPixel(0, 0, 4);
    EXPECT_EQ(LcdRgb[0], 0xff010203u);
}

// The back-end keeps count of the cells that really change and gathers them
// into one rectangle, which a window repaints.
TEST_F(DrawTest, BackEndGathersTheCellsThatChanged) {
    LcdTakeChanges();
    struct Case {
        const char* what;
        void (*draw)();
        LcdRect changed;
        uint64_t cells;
    };
    const Case cases[] = {
        {"a column", [] { DrawVLine(5, 10, 20, 1); }, {5, 10, 5, 29}, 20},
        {"the same column again", [] { DrawVLine(5, 10, 20, 1); }, LcdNoRect, 0},
        {"a fill over it, narrowed to the new cells", [] { FillRect(0, 10, 10, 20, 1); }, {0, 10, 9, 29}, 180},
        {"a run partly there already", [] { DrawHLine(3, 29, 10, 1); }, {10, 29, 12, 29}, 3},
        {"two pixels", [] { SetPixel(300, 200, 4); SetPixel(100, 2, 4); }, {100, 2, 300, 200}, 2},
        {"a pixel off the screen", [] { SetPixel(320, 2, 4); }, LcdNoRect, 0},
    };
    for (const Case& c : cases) {
        const uint64_t before = LcdChangeCount;
        RepaintPending = false;
        c.draw();
        EXPECT_EQ(LcdTakeChanges(), c.changed) << c.what;
        EXPECT_EQ(LcdChangeCount - before, c.cells) << c.what;
        EXPECT_EQ(RepaintPending, c.cells > 0) << c.what;
    }
    // A cell of the same index in a new palette colour changes too.
    SetPaletteEntry(4, 1, 2, 3);
    SetPixel(300, 200, 4);
    EXPECT_EQ(LcdTakeChanges(), (LcdRect{300, 200, 300, 200}));

    // Against what the last take saw: a cell changed and changed back is not
    // in the next one, and a cell of another index in the same colour is.
    SetPixel(17, 18, 2);
    SetPixel(17, 18, 0);
    EXPECT_TRUE(LcdTakeChanges().Empty());
    SetPixel(17, 18, 2);
    SetPixel(40, 41, 2);
    SetPixel(17, 18, 0);
    EXPECT_EQ(LcdTakeChanges(), (LcdRect{40, 41, 40, 41}));
    SetPixel(1, 1, 9);   // black like ink (1): another cell, the same colour
    EXPECT_EQ(LcdTakeChanges(), (LcdRect{1, 1, 1, 1}));
    // A whole screen drawn and drawn back: nothing, and only the cells that
    // differ on balance when some do.
    Blank();
    LcdTakeChanges();
    FillRect(0, 0, 320, 240, 3);
    FillRect(0, 0, 320, 240, 0);
    SetPixel(5, 200, 4);
    SetPixel(300, 7, 4);
    EXPECT_EQ(LcdTakeChanges(), (LcdRect{5, 7, 300, 200}));
    LcdForgetTaken();
    EXPECT_EQ(LcdTakeChanges(), (LcdRect{0, 0, 319, 239}));
}

// A window that repaints only what each take answers shows what the mirror
// holds, however many colours the cells have been drawn in: a cell keeps a
// number of the value it was taken with, and when the numbers run out the
// take answers the whole screen.
TEST_F(DrawTest, TakesKeepAWindowLikeTheMirrorPastTheirNumbers) {
    std::vector<uint32_t> window(LcdRgb.size(), 0);
    LcdForgetTaken();
    auto repaint = [&] {
        const LcdRect r = LcdTakeChanges();
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) window[y * 320 + x] = LcdRgb[y * 320 + x];
        return r;
    };
    auto same = [&] { return std::equal(window.begin(), window.end(), LcdRgb.begin()); };
    repaint();
    ASSERT_TRUE(same());
    // One cell in 300 colours: the numbers of the old ones run out once.
    int whole = 0;
    for (int k = 0; k < 300; ++k) {
        SetPaletteEntry(5, k & 0xff, k >> 8, 7);
        SetPixel(0, 0, 5);
        const LcdRect r = repaint();
        if (r == LcdRect{0, 0, 319, 239}) ++whole;
        else ASSERT_EQ(r, (LcdRect{0, 0, 0, 0})) << k;
        ASSERT_TRUE(same()) << k;
    }
    EXPECT_EQ(whole, 1);
    // 300 cells in 300 colours at once: more than there are numbers.
    for (int k = 0; k < 300; ++k) {
        SetPaletteEntry(5, k & 0xff, k >> 8, 9);
        SetPixel(k, 100, 5);
        repaint();
        ASSERT_TRUE(same()) << k;
    }
    EXPECT_EQ(repaint(), (LcdRect{0, 0, 319, 239}));
    // A screen of few colours again: takes answer only what changed.
    Blank();
    repaint();
    SetPixel(7, 8, 1);
    EXPECT_EQ(repaint(), (LcdRect{7, 8, 7, 8}));
    EXPECT_TRUE(same());
}

std::vector<uint8_t> Image(uint16_t w, uint16_t h, uint8_t bpp, uint8_t mask, uint8_t flag, std::vector<uint8_t> data,
                           std::vector<uint8_t> palette = {}) {
    std::vector<uint8_t> img = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                                static_cast<uint8_t>(h >> 8), bpp, static_cast<uint8_t>(!palette.empty()), mask, flag};
    img.insert(img.end(), palette.begin(), palette.end());
    img.insert(img.end(), data.begin(), data.end());
    return img;
}

std::vector<uint32_t> Row(int y, int n) {
    std::vector<uint32_t> r;
    for (int x = 0; x < n; ++x) r.push_back(GetPixel(x, y));
    return r;
}

TEST_F(DrawTest, RleRunsLiteralsAndRowEnds) {
    // 16 x 3 at 1 bpp: 2 bytes a row. 0xA0 is a run with count 0 (its value
    // 0xFF comes out once), 0xA2 repeats 0x81 three times across the row
    // end, 0x0F is a literal.
    std::vector<uint8_t> img = Image(16, 3, 1, 0xE0, 0xA0, {0xA0, 0xFF, 0xA2, 0x81, 0x0F, 0x0F});
    DrawImage(img.data(), 0, 0);
    std::vector<uint32_t> row0 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint32_t> row1 = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint32_t> row2 = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(Row(2, 16), row2);
    EXPECT_EQ(Row(0, 16), row0);
    EXPECT_EQ(Row(1, 16), row1);
}

TEST_F(DrawTest, RleRunOfFiveOutputsSixBytes) {
    std::vector<uint8_t> img = Image(48, 1, 1, 0xC0, 0x80, {0x85, 0xAA});
    DrawImage(img.data(), 0, 0);
    for (int x = 0; x < 48; ++x) EXPECT_EQ(GetPixel(x, 0), x % 2 == 0 ? 1u : 0u) << x;
}

TEST_F(DrawTest, OddWidthDrawsWholeBytes) {
    // 247 pixels: 31 bytes, 248 pixels a row.
    std::vector<uint8_t> img = Image(247, 2, 1, 0xC0, 0xC0, {0xFC, 0xFF, 0xFC, 0xFF, 0xC0, 0x01});
    // 0xFC: run count 60 of 0xFF (61 bytes), again 61 bytes: 122 > 62 bytes
    // needed; the decoder stops after the picture's 62 bytes.
    DrawImage(img.data(), 0, 0);
    EXPECT_EQ(GetPixel(247, 0), 1u);
    EXPECT_EQ(GetPixel(247, 1), 1u);
    EXPECT_EQ(GetPixel(248, 0), 0u);
}

TEST_F(DrawTest, PalettesAndWiderPixels) {
    // 4 x 1 at 2 bpp with palette {0, 4, 2, 1}: byte 0b00011011 -> 0, 4, 2, 1.
    std::vector<uint8_t> img2 = Image(4, 1, 2, 0xE0, 0x40, {0x1B}, {0, 4, 2, 1});
    DrawImage(img2.data(), 0, 0);
    EXPECT_EQ(Row(0, 4), (std::vector<uint32_t>{0, 4, 2, 1}));
    // 8 bpp: bytes are colours; 0x43 matches the run pattern (0x40, count 3).
    std::vector<uint8_t> img8 = Image(5, 1, 8, 0xE0, 0x40, {0x05, 0x43, 0x03});
    DrawImage(img8.data(), 0, 1);
    EXPECT_EQ(Row(1, 5), (std::vector<uint32_t>{5, 3, 3, 3, 3}));
    // 4 bpp: high nibble first; one pixel past the width is drawn.
    std::vector<uint8_t> img4 = Image(3, 1, 4, 0xE0, 0xA0, {0x12, 0x30});
    DrawImage(img4.data(), 0, 2);
    EXPECT_EQ(Row(2, 5), (std::vector<uint32_t>{1, 2, 3, 0, 0}));
}

TEST_F(DrawTest, ImagesClipAndTruncatedDataStops) {
    std::vector<uint8_t> img = Image(16, 1, 1, 0xE0, 0xA0, {0xA1, 0xFF});
    DrawImage(img.data(), 310, 239);
    EXPECT_EQ(GetPixel(319, 239), 1u);
    Blank();
    std::vector<uint8_t> stripes = Image(16, 2, 1, 0xE0, 0xA0, {0xF0, 0x0F, 0x0F, 0xF0});
    DrawImage(stripes.data(), -6, -1);   // clipped on the left and at the top
    EXPECT_EQ(Inked(), Span(0, 5, 0, 0));   // row 1, pixels 4..11 of it
    Blank();
    // A row cut short by the end of the data still draws what it decoded.
    std::vector<uint8_t> half = Image(16, 1, 1, 0xE0, 0xA0, {0xF0});
    DrawImageBounded(half.data(), half.size(), 0, 5);
    EXPECT_EQ(Inked(), Span(0, 3, 5, 5));
    std::vector<uint8_t> cut = Image(16, 4, 1, 0xE0, 0xA0, {0xA0});   // run byte without its value
    DrawImageBounded(cut.data(), cut.size(), 0, 0);
    EXPECT_TRUE(Inked().count({0, 0}) == 0);
}

TEST_F(DrawTest, APictureHidesTheTextsItCovers) {
    // A 24 x 12 picture at (100, 50), blank but for its literal bytes.
    std::vector<uint8_t> img = Image(24, 12, 1, 0xE0, 0xA0, std::vector<uint8_t>(3 * 12, 0x00));
    struct Case {
        int32_t x, y;
        bool seen;
    };
    for (Case c : {Case{102, 51, false}, Case{100, 50, false}, Case{120, 51, true}, Case{60, 51, true}, Case{102, 70, true}}) {
        ScreenTextClear();
        Blank();
        GotoXY(uint32_t(c.x), uint32_t(c.y));
        PutString("ab");   // 11 rows of font 2
        DrawImage(img.data(), 100, 50);
        EXPECT_EQ(ScreenTextCount(), c.seen ? 1u : 0u) << c.x << ", " << c.y;
    }
    // Cut short, the picture hides only the rows it painted.
    std::vector<uint8_t> cut = img;
    cut.resize(8 + 3 * 4);
    ScreenTextClear();
    GotoXY(102, 56);
    PutString("ab");
    DrawImageBounded(cut.data(), cut.size(), 100, 50);
    EXPECT_EQ(ScreenTextCount(), 1u);
}

}  // namespace
