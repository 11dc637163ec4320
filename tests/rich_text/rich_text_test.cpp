// Rich-text layout: wrapping, aligned lines, positions, fonts, pictures and
// lines, and texts that end in the middle of a command.
#include "headless.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/pictures.h"
#include "../../firmware/display/rich_text.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Placed {
    std::string text;
    int32_t x, y, w;
    uint32_t font;
};

struct RichText : ::testing::Test {
    void SetUp() override {
        HeadlessResetForNewRun(HeadlessConfig{});
        InitDisplay();
        ScreenTextClear();
    }

    // Renders from an exactly sized heap copy, so that a read past the
    // terminator is caught by the address sanitizer.
    static void Render(const std::string& text) {
        std::vector<char> copy(text.begin(), text.end());
        copy.push_back(0);
        RenderRichTextBytes(copy.data());
    }

    static std::vector<Placed> Words() {
        std::vector<Placed> out;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            // Below the status line, above the soft keys; spaces are not words.
            bool blank = e.bytes.find_first_not_of(' ') == std::string::npos;
            if (e.y >= 20 && e.y < 227 && !blank) out.push_back({e.bytes, e.x, e.y, e.w, e.font});
        }
        return out;
    }

    static std::optional<Placed> Find(const std::vector<Placed>& words, const std::string& text) {
        for (const Placed& p : words)
            if (p.text == text) return p;
        return std::nullopt;
    }

    static std::string Column(int32_t x) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", x);
        return digits;
    }

    // Whether (x, y) lies in a text of the 6x9 font: the pictures' labels.
    static bool InLabel(int32_t x, int32_t y) {
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            if (e.font == Font6x9 && x >= e.x && x < e.x + e.w && y >= e.y && y < e.y + e.h) return true;
        }
        return false;
    }
    static int LabelInk() {
        int n = 0;
        for (int32_t y = 0; y < LcdHeight; ++y)
            for (int32_t x = 0; x < LcdWidth; ++x) n += InLabel(x, y) && GetPixel(x, y) != 0;
        return n;
    }

    static int InkCount(int32_t x0, int32_t y0, int32_t w, int32_t h) {
        int n = 0;
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x) n += GetPixel(x, y) != 0;
        return n;
    }
};

TEST_F(RichText, AWordThatWouldReachColumn319MovesToTheNextLine) {
    const int32_t w = static_cast<int32_t>(StringWidth("WORD"));
    const int32_t line2 = RichTextStartY + FontHeight;
    struct Case {
        int32_t end;   // x + width of the word
        int32_t x, y;  // where it is printed
    } cases[] = {{318, 318 - w, RichTextStartY}, {319, RichTextStartX, line2}, {330, RichTextStartX, line2}};
    for (const Case& c : cases) {
        ScreenTextClear();
        Render("\t" + Column(c.end - w) + "WORD");
        const std::optional<Placed> p = Find(Words(), "WORD");
        ASSERT_TRUE(p) << c.end;
        EXPECT_EQ(p->x, c.x) << c.end;
        EXPECT_EQ(p->y, c.y) << c.end;
    }
}

TEST_F(RichText, ASpaceReaching319IsNotPrintedAndBreaksTheLine) {
    const int32_t space = static_cast<int32_t>(CharWidth(' '));
    for (int32_t end : {318, 319}) {
        // Ink under the line shows whether the (opaque, blank) space was drawn.
        FillRect(0, RichTextStartY, LcdWidth, FontHeight, 1);
        ScreenTextClear();
        const int32_t x = end - space;
        Render("\t" + Column(x) + " X");
        EXPECT_EQ(GetPixel(x, RichTextStartY), end == 319 ? 1u : 0u) << end;
        const std::optional<Placed> p = Find(Words(), "X");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, RichTextStartX) << end;   // 318 + X wraps as well
        EXPECT_EQ(p->y, RichTextStartY + FontHeight) << end;
    }
}

TEST_F(RichText, WordsWrapToTheLeftMarginAndKeepTheirOrder) {
    // Twenty words of five letters do not fit on one line from column 100.
    std::string text = "\r100";
    for (int i = 0; i < 20; ++i) text += "W" + std::to_string(1000 + i) + " ";
    Render(text);
    std::vector<Placed> words = Words();
    ASSERT_EQ(words.size(), 20u);
    const int32_t space = static_cast<int32_t>(CharWidth(' '));
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, "W" + std::to_string(1000 + i));
        EXPECT_LT(words[i].x + words[i].w, RichTextWrapColumn);
        if (i == 0) continue;
        const Placed& before = words[i - 1];
        if (words[i].y == before.y) {
            EXPECT_EQ(words[i].x, before.x + before.w + space) << i;
        } else {
            EXPECT_EQ(words[i].y, before.y + FontHeight) << i;
            EXPECT_EQ(words[i].x, 100) << i;
        }
    }
    EXPECT_GT(words.back().y, RichTextStartY);
}

TEST_F(RichText, AlignedLines) {
    const int32_t h = FontHeight;
    struct Case {
        const char* text;
        const char* line;
        int32_t centre, end;   // the aligned line's centre or end; -1: not checked
        const char* next;      // the word after the line, if any
        int32_t nextY;
    } cases[] = {
        // Ends at 319; the newline then breaks twice, leaving one empty line.
        {"\tLRIGHT\nNEXT", "RIGHT", -1, 319, "NEXT", RichTextStartY + 2 * h},
        {"\tCMIDDLE\nNEXT", "MIDDLE", 160, -1, "NEXT", RichTextStartY + h},
        {"\tl157MANUAL MEASUREMENTS:", "MANUAL MEASUREMENTS:", -1, 157, nullptr, 0},
        {"\tc100TWO WORDS", "TWO WORDS", 100, -1, nullptr, 0},
        {"\tl040\nNEXT", nullptr, -1, -1, "NEXT", RichTextStartY + h},
    };
    for (const Case& c : cases) {
        ScreenTextClear();
        Render(c.text);
        std::vector<Placed> words = Words();
        if (c.line) {
            const std::optional<Placed> p = Find(words, c.line);
            ASSERT_TRUE(p) << c.text;
            EXPECT_EQ(p->y, RichTextStartY) << c.text;
            if (c.end >= 0) {
                EXPECT_EQ(p->x + p->w, c.end) << c.text;
            }
            if (c.centre >= 0) {
                EXPECT_EQ(p->x, c.centre - static_cast<int32_t>(StringWidth(c.line)) / 2) << c.text;
            }
        }
        if (c.next) {
            const std::optional<Placed> n = Find(words, c.next);
            ASSERT_TRUE(n) << c.text;
            EXPECT_EQ(n->x, RichTextStartX) << c.text;
            EXPECT_EQ(n->y, c.nextY) << c.text;
        }
    }
}

TEST_F(RichText, PositionsMarginsAndTheStartBelowTheTitle) {
    GotoXY(200, 150);   // the renderer ignores where the cursor was
    Render("ONE TWO\r050THREE\nFOUR\v100\t200FIVE");
    std::vector<Placed> words = Words();
    const int32_t space = static_cast<int32_t>(CharWidth(' '));
    struct Expected {
        const char* word;
        int32_t x, y;
    } expected[] = {
        {"ONE", 1, 35},
        {"TWO", 1 + static_cast<int32_t>(StringWidth("ONE")) + space, 35},
        {"THREE", 50, 35},
        {"FOUR", 50, 35 + FontHeight},
        {"FIVE", 200, 100},
    };
    for (const Expected& e : expected) {
        const std::optional<Placed> p = Find(words, e.word);
        ASSERT_TRUE(p) << e.word;
        EXPECT_EQ(p->x, e.x) << e.word;
        EXPECT_EQ(p->y, e.y) << e.word;
    }
}

TEST_F(RichText, FontChangesLastUntilTheEndAndTheCallersFontComesBack) {
    SelectFont(Font9x10);
    Render("SMALL\f3BIG\nLINE\fxSAME");
    std::vector<Placed> words = Words();
    const std::optional<Placed> small = Find(words, "SMALL");
    const std::optional<Placed> big = Find(words, "BIG");
    const std::optional<Placed> line = Find(words, "LINE");
    const std::optional<Placed> same = Find(words, "SAME");   // an unknown font digit is ignored
    ASSERT_TRUE(small && big && line && same);
    EXPECT_EQ(small->font, 1u);
    EXPECT_EQ(big->font, 3u);
    EXPECT_EQ(line->font, 3u);
    EXPECT_EQ(line->y, 35 + 16);   // the line height is the new font's
    EXPECT_EQ(same->font, 3u);
    EXPECT_EQ(CurrentFont, 1u);
    EXPECT_EQ(FontHeight, 10);
}

TEST_F(RichText, PicturesAndLines) {
    const uint8_t* picture = FindImage(115);
    ASSERT_NE(picture, nullptr);
    const RleHeader header = ReadRleHeader(picture);

    // The last field runs into the newlines: it stops after 7 bytes ("95" and
    // five newlines) and the text goes on after them.
    Render("\b115,0,95\n\n\n\n\nAFTER");
    // The picture's labels stand where it has no ink: the rest is the picture.
    const int32_t labelInk = LabelInk();
    EXPECT_GT(labelInk, 0);
    std::vector<uint32_t> rendered;
    for (uint32_t y = 0; y < header.height; ++y)
        for (uint32_t x = 0; x < header.width; ++x)
            rendered.push_back(InLabel(int32_t(x), int32_t(95 + y)) ? 0 : GetPixel(x, 95 + y));
    const std::optional<Placed> after = Find(Words(), "AFTER");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x, RichTextStartX);
    EXPECT_EQ(after->y, RichTextStartY);

    FillRect(0, 0, LcdWidth, LcdHeight, 0);
    DrawImage(picture, 0, 95);
    std::vector<uint32_t> direct;
    for (uint32_t y = 0; y < header.height; ++y)
        for (uint32_t x = 0; x < header.width; ++x) direct.push_back(GetPixel(x, 95 + y));
    EXPECT_EQ(rendered, direct);
    EXPECT_GT(InkCount(0, 95, LcdWidth, static_cast<int32_t>(header.height)), 0);

    // x is in units of 8 pixels; pictures of other models draw nothing.
    const uint8_t* small = FindImage(110);
    ASSERT_NE(small, nullptr);
    const RleHeader smallHeader = ReadRleHeader(small);
    FillRect(0, 0, LcdWidth, LcdHeight, 0);
    ScreenTextClear();
    Render("\b110,2,60;\b222,0,150;\b248,0,150;");
    const int32_t total = InkCount(0, 0, LcdWidth, LcdHeight) - LabelInk();
    FillRect(0, 0, LcdWidth, LcdHeight, 0);
    DrawImage(small, 16, 60);
    EXPECT_EQ(InkCount(16, 60, static_cast<int32_t>(smallHeader.width), static_cast<int32_t>(smallHeader.height)), total);

    FillRect(0, 0, LcdWidth, LcdHeight, 0);
    Render("\byln,120,27,69;\bxln,10,200,50;X");
    EXPECT_EQ(InkCount(120, 27, 1, 69), 69);
    EXPECT_EQ(InkCount(10, 200, 50, 1), 50);
    EXPECT_EQ(InkCount(0, 0, LcdWidth, 26) + InkCount(0, 96, LcdWidth, 104), 0);   // nothing else above or below the X
    const std::optional<Placed> x = Find(Words(), "X");
    ASSERT_TRUE(x);   // the cursor was not moved by the commands
    EXPECT_EQ(x->x, RichTextStartX);
    EXPECT_EQ(x->y, RichTextStartY);
}

TEST_F(RichText, OverlongWordsAndLinesStayInsideTheBuffers) {
    // A 100-byte word is printed in pieces, nothing lost.
    const std::string word(100, 'i');
    Render(word);
    size_t printed = 0;
    for (const Placed& p : Words()) printed += p.text.size();
    EXPECT_EQ(printed, word.size());

    // An aligned line is cut at 63 bytes; the rest of its line is dropped.
    // (3-pixel spacers, so that 63 of them fit the line.)
    ScreenTextClear();
    Render("\tL" + std::string(80, '\x03') + "\nNEXT");
    std::vector<Placed> words = Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, std::string(63, '\x03'));
    EXPECT_EQ(words[0].x + words[0].w, 319);
    EXPECT_EQ(words[1].text, "NEXT");
}

TEST_F(RichText, TextsEndingInsideACommandStopThere) {
    // The cut picture command lands its picture at x 240, clear of the A
    // (one drawn over the A would hide it from the screen-text record).
    const char* texts[] = {"A\t", "A\t0", "A\t1", "A\tL", "A\tc12", "A\b", "A\b10", "A\bxln,1", "A\b115,30,",
                           "A\v", "A\v05", "A\f", "A\r", "A\r0"};
    for (const char* t : texts) {
        SelectFont(Font9x11);
        ScreenTextClear();
        Render(t);
        const std::optional<Placed> a = Find(Words(), "A");
        ASSERT_TRUE(a) << t;
        EXPECT_EQ(a->y, RichTextStartY) << t;
        EXPECT_EQ(CurrentFont, 2u) << t;
    }
}

TEST_F(RichText, ATextOfTheTableIsRenderedInPlace) {
    SelectFont(Font9x10);
    RenderRichText(Text::None);
    EXPECT_TRUE(Words().empty());
    EXPECT_EQ(TextCursorX, 1u);
    EXPECT_EQ(TextCursorY, 35u);
    EXPECT_EQ(CurrentFont, 1u);
}

}  // namespace
