// The texts fit the places the screens give them, in every language, with
// the real fonts: soft-key labels, form and menu columns, the TDR and
// velocity screens, and every rich text (help pages, message bodies, the
// main-menu captions) laid out by the renderer above the soft-key bars,
// clear of its pictures and without losing a character.
#include "headless.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/pictures.h"
#include "../../firmware/display/rich_text.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/params/option_tables.h"
#include "support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<int32_t> Selectable = support::AllLanguages();
constexpr int32_t SoftKeyTop = 227;

struct Layout : ::testing::Test {
    int32_t language = int32_t(LanguageSlotBase);
    void SetUp() override {
        HeadlessResetForNewRun(HeadlessConfig{});
        InitDisplay();
        CurrentLanguage = &language;
    }
    void TearDown() override { TextTableResetForNewRun(); }
};

struct Place {
    const char* what;
    uint32_t font;
    int32_t maxWidth;            // pixels
    std::vector<TextId> ids;
    const char* suffix = "";     // printed right after the text
};

const Place Places[] = {
    {"soft-key label", 2, 77,
     {31, 32, 55, 64, 72, 75, 117, 118, 121, 172, 173, 174, 188, 189, 190, 191, 320, 322, 343, 374, 385, 433, 441,
      442, 448, 453, 454, 464, 465, 466, 475, 476, 492}},
    {"form label before the value column at 170", 2, 158,
     {3, 73, 123, 127, 147, 149, 151, 153, 154, 155, 157, 158, 161, 176, 181, 404, 406, 408, 409, 410, 411, 412, 417,
      418, 420, 428, 438, 439, 468, 469, 544, 545, 546, 547, 571, 3333, 3335}},
    {"ABOUT label before the value column at 180", 2, 168, {553, 554, 558, 565, 566, 567, 568, 569, 570}},
    {"main-menu item at x 125", 2, 194, {43, 44, 45, 46, 47, 108, 109, 110, 111, 112, 113, 265, 266, 285, 287, 437}},
    {"main-menu cable kind from x 2, left of the bar at 120", 2, 117, {115, 116}},
    {"help-menu item at x 90", 2, 229,
     {285, 345, 346, 349, 350, 351, 352, 354, 355, 356, 357, 358, 359, 360, 361, 396, 397, 398, 437}},
    {"option in the value column", 2, 148,
     {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 35, 43, 44,
      45, 46, 47, 108, 109, 110, 111, 112, 113, 115, 116, 124, 125, 126, 135, 163, 413, 422, 423, 424, 427, 3316,
      3336, 3337, 3345, 3415, 3416}},
    {"centred title or line", 2, 318,
     {192, 194, 196, 197, 198, 200, 202, 204, 206, 208, 210, 212, 213, 215, 217, 219, 221, 223, 225, 227, 228, 230,
      232, 234, 236, 237, 238, 240, 242, 244, 245, 246, 251, 253, 260, 264, 283, 300, 327, 366, 383, 384, 402, 403,
      418, 429, 430, 431, 432, 435, 455, 458, 551, 584}},
    {"browser title and cable-table title", 2, 314, {386, 387, 388, 390, 391}},
    {"title at x 50", 2, 269, {326}},
    {"RANGE label right of the overview box", 2, 55, {48}, ":"},
    {"SMOOTH label right of the overview box", 2, 63, {136}, ":"},
    {"read-out label between 204 and 268", 2, 62, {279, 280, 281}},
    {"measuring status", 2, 120, {364, 365, 379}},
    {"battery screen label at x 100 before the level", 2, 180, {247, 248, 249, 250}},
    // The velocity formulas: labels end at x 38 (V/2) and 32 (VOP) inside
    // the frames starting at x 8 and 2; the V/2 bar is x 40..285 under text
    // centred at 163, the VOP bar x 35..277 under text centred at 160; the
    // units start at 289 and 282 and stop before the frame's edge at 317.
    {"V/2 label inside the formula frame", 2, 29, {303}},
    {"VOP label inside the formula frame", 2, 29, {367}},
    {"numerator over the V/2 fraction bar", 2, 246, {308}},
    {"numerator and denominator at the VOP fraction bar", 2, 236, {308, 309}},
    {"unit right of the V/2 fraction", 2, 28, {312}},
    {"factor right of the VOP fraction", 2, 35, {368}},
    {"line centred between the distance-scale values", 2, 214, {327}},
    // The TDR fields edited in place: every option inside its highlight.
    {"ZOOM value", 2, 46, {106, 107, 135}},
    {"GAIN value", 2, 35, {41, 65, 66, 69, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98}},
    {"PULSE value", 2, 46, {56, 59, 101, 104, 128, 129, 130, 131, 132, 133, 134, 710}},
    {"RANGE value", 2, 50, {76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86}},
    {"SMOOTH value", 2, 46, {135, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146}},
    {"caption over F3 and F4", 2, 158, {294, 295}},
    {"label ending at x 132", 2, 130, {297}},
    {"label ending at x 150", 2, 148, {328}},
    {"label ending at x 195", 2, 193, {329, 330}},
    {"caption inside the USER STORED bracket", 2, 95, {389}},
    {"caption over F4", 2, 77, {344}},
    {"invalid-time notice over a date field", 2, 148, {407}},
    {"self-test line at x 10", 2, 308, {578, 580, 581}},
    {"cable-library column heading", 2, 88, {381}},
    {"browser heading before the column at 140", 2, 138, {438, 439}},
    {"browser heading between 140 and 222", 2, 80, {42, 114}},
    {"browser heading from 222", 2, 97, {428, 468}},
};

TEST_F(Layout, OneLineTextsFitTheirPlaces) {
    for (const Place& place : Places) {
        SelectFont(place.font);
        for (int32_t lang : Selectable) {
            language = lang;
            for (TextId id : place.ids) {
                const uint32_t width = TextWidth(id) + StringWidth(place.suffix);
                EXPECT_LE(int32_t(width), place.maxWidth)
                    << "text " << id << " in " << lang << " (" << place.what << "): \""
                    << CodePageToUtf8(TextPointer(id), LanguageSlot()) << "\"";
            }
        }
    }
}

// The TDR screen's mode line from x 5: "MODE: " and the mode, and with a
// recalled or reference waveform "  NAME: " and a RESULT NAME of its full 15
// characters.
TEST_F(Layout, TdrModeLineHoldsAResultName) {
    SelectFont(2);
    const uint32_t name = StringWidth("WWWWWWWWWWWWWWW");
    for (int32_t lang : Selectable) {
        language = lang;
        for (const MeasuringModeRow& row : MeasuringModeTable) {
            const TextId mode = row.option;
            const uint32_t shown = row.titleSecond != 0 ? TextWidth(Text::L1AndPrefix) + TextWidth(row.titleSecond) : TextWidth(mode);
            const uint32_t width = TextWidth(Text::Mode) + StringWidth(": ") + shown + StringWidth("  ") + TextWidth(Text::Name) +
                                   StringWidth(": ") + name;
            EXPECT_LE(5 + int32_t(width), 320) << "mode " << mode << " in " << lang;
        }
    }
}

TEST_F(Layout, StatusLineFitsFontZero) {
    SelectFont(0);
    for (int32_t lang : Selectable) {
        language = lang;
        // "Batt:" at 225, then the level, up to the memory figure at 275 (or
        // no wider than the English, which the layout takes as given).
        language = int32_t(LanguageSlotBase);
        const int32_t english = int32_t(TextWidth(Text::BatteryLabel));
        language = lang;
        EXPECT_LE(int32_t(TextWidth(Text::BatteryLabel) + StringWidth(">95%")), std::max(50, english + int32_t(StringWidth(">95%"))))
            << lang;
        char format[16], line[32];
        GetText(format, sizeof format, Text::MemoryUsage);
        std::snprintf(line, sizeof line, format, 100L);
        EXPECT_LE(int32_t(StringWidth(line)), 45) << lang << ": " << line;
        // The Latin set of font 0 is not in Windows-1252 order above 127.
        if (LanguageOfSlot(LanguageSlot()).codePage != CodePage::Cyrillic) {
            for (TextId id : {TextId(512), TextId(513)})
                for (const char* p = TextPointer(id); *p; ++p) EXPECT_LT(uint8_t(*p), 128) << id << " in " << lang;
        }
    }
}

// Bytes the renderer prints as glyphs: words and aligned lines, without the
// layout codes, their arguments and the spaces.
size_t PrintedBytes(const char* t) {
    size_t n = 0;
    for (size_t i = 0; t[i];) {
        const auto c = uint8_t(t[i++]);
        if (c == 8) {
            int fields = 0, wanted = 3;
            while (fields < wanted && t[i]) {
                const char term = fields + 1 == wanted ? ';' : ',';
                std::string field;
                while (t[i]) {
                    const char ch = t[i++];
                    if (ch == term) break;
                    field += ch;
                    if (field.size() == 7) break;
                }
                if (fields == 0 && (field == "xln" || field == "yln")) wanted = 4;
                ++fields;
            }
        } else if (c == 9) {
            if (t[i] && std::strchr("cClL", t[i])) {
                const bool column = t[i] == 'c' || t[i] == 'l';
                size_t start = i + 1 + (column ? 3 : 0);
                i = start;
                while (t[i] && t[i] != '\n') {
                    if (t[i] != ' ') ++n;
                    ++i;
                }
            } else {
                for (int k = 0; k < 3 && t[i]; ++k) ++i;
            }
        } else if (c == 11 || c == 13) {
            for (int k = 0; k < 3 && t[i]; ++k) ++i;
        } else if (c == 12) {
            if (t[i]) ++i;
        } else if (c != 10 && c != 32) {
            ++n;
        }
    }
    return n;
}

struct Rect { int32_t x, y, w, h; };

std::vector<Rect> Pictures(const char* t) {
    std::vector<Rect> out;
    for (const char* p = std::strchr(t, '\b'); p; p = std::strchr(p + 1, '\b')) {
        unsigned id = 0, a = 0, b = 0;
        if (std::sscanf(p + 1, "%u,%u,%u;", &id, &a, &b) != 3) continue;
        const uint8_t* image = FindImage(id);
        if (!image) continue;
        out.push_back({int32_t(a * 8), int32_t(b), image[0] | image[1] << 8, image[2] | image[3] << 8});
    }
    return out;
}

bool Overlap(const Rect& r, const ScreenTextEntry& e) {
    return e.x < r.x + r.w && r.x < e.x + e.w && e.y < r.y + r.h && r.y < e.y + e.h;
}

std::vector<TextId> RichTexts() {
    std::vector<TextId> ids;
    for (TextId id = 0; id < 6063; ++id) {
        if (!TextIdExists(id)) continue;
        if (std::strpbrk(TextPointer(id), "\t\n\v\r")) ids.push_back(id);
    }
    return ids;
}

// Message bodies without layout codes are rich texts all the same.
constexpr TextId PlainMessageBodies[] = {421, 436, 459, 480, 484, 549, 552};

TEST_F(Layout, RichTextsStayOnTheScreen) {
    std::vector<TextId> ids = RichTexts();
    ids.insert(ids.end(), std::begin(PlainMessageBodies), std::end(PlainMessageBodies));
    ASSERT_GE(ids.size(), 40u);
    for (int32_t lang : Selectable) {
        language = lang;
        for (TextId id : ids) {
            ClearScreen();
            ScreenTextClear();
            RenderRichText(id);
            const std::string name = "text " + std::to_string(id) + " in " + std::to_string(lang);
            const std::vector<Rect> pictures = Pictures(TextPointer(id));
            size_t printed = 0;
            for (size_t i = 0; i < ScreenTextCount(); ++i) {
                const ScreenTextEntry& e = ScreenTextAt(i);
                for (char b : e.bytes) printed += b != ' ';
                if (e.bytes.find_first_not_of(' ') == std::string::npos) continue;
                const std::string word = CodePageToUtf8(e.bytes, LanguageSlot());
                EXPECT_LE(e.y + e.h, SoftKeyTop) << name << ": \"" << word << "\" runs into the soft keys";
                for (const Rect& r : pictures)
                    EXPECT_FALSE(Overlap(r, e)) << name << ": \"" << word << "\" lies on the picture";
            }
            EXPECT_EQ(printed, PrintedBytes(TextPointer(id))) << name << ": characters dropped or covered";
        }
    }
}

TEST_F(Layout, MainMenuCaptionsEndAtTheirBars) {
    for (int32_t lang : Selectable) {
        language = lang;
        ClearScreen();
        ScreenTextClear();
        RenderRichText(393);
        ASSERT_EQ(ScreenTextCount(), 7u) << lang;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            EXPECT_GT(e.x, 0) << lang << ": " << CodePageToUtf8(e.bytes, LanguageSlot());
            EXPECT_EQ(e.x + e.w, 115) << lang << ": " << CodePageToUtf8(e.bytes, LanguageSlot());
        }
        for (int32_t y = 27; y <= 221; ++y) {
            const bool bar = (y <= 95) || (y >= 101 && y <= 133) || (y >= 139 && y <= 159) || y >= 165;
            EXPECT_EQ(GetPixel(120, y), bar ? 1u : 0u) << y;
            EXPECT_EQ(GetPixel(121, y), bar ? 1u : 0u) << y;
        }
    }
}

}  // namespace
