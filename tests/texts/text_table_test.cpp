// The text table: lookup by id and language slot, the 2-byte copy of
// GetText, and the rules every text of every language keeps.
#include "support/support.h"
#include "headless.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/display/text_table.h"
#include "../../firmware/display/texts/text_data.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The languages of the language table, one per slot of the text table.
const std::vector<int32_t> Languages = support::AllLanguages();


// Spells out the three id ranges, 0 to 712, 3000 to 3474 and 6000 to 6062, 1251 ids in all. A text
// added at the end of a range is only covered once the bound here is raised.
std::vector<TextId> AllIds() {
    std::vector<TextId> ids;
    for (TextId id = 0; id < 713; ++id) ids.push_back(id);
    for (TextId id = 3000; id < 3475; ++id) ids.push_back(id);
    for (TextId id = 6000; id < 6063; ++id) ids.push_back(id);
    return ids;
}

// CurrentLanguage points at the member language, so assigning to it switches the lookup. Within
// the fixture, Text(id, lang) is the method while Text:: still names the ids, because C++ ignores
// functions when it looks up a name before \"::\".
struct TextTable : ::testing::Test {
    int32_t language = Text::LanguageEnglish;
    void SetUp() override {
        HeadlessResetForNewRun(HeadlessConfig{});
        CurrentLanguage = &language;
    }
    void TearDown() override { TextTableResetForNewRun(); }
    // Leaves the requested language selected after it returns, and several tests rely on that for
    // the GetText or TextCharAt call that follows. The result is a copy, so texts of two languages
    // can be held and compared.
    std::string Text(TextId id, int32_t lang) {
        language = lang;
        return TextPointer(id);
    }
};

TEST_F(TextTable, StartsInEnglishAndResetsThere) {
    TextTableResetForNewRun();
    EXPECT_EQ(*CurrentLanguage, int32_t(Text::LanguageEnglish));
    EXPECT_EQ(LanguageSlot(), 0u);
    EXPECT_STREQ(TextPointer(Text::MainMenu), "MAIN MENU");
}

// These two ids have no text in any language, so the rules test below skips them through their
// empty English text.
TEST_F(TextTable, EmptyByDefinitionInEverySlot) {
    for (int32_t lang : Languages) {
        EXPECT_EQ(Text(0, lang), "") << lang;
        EXPECT_EQ(Text(Text::LanguageUnnamed, lang), "") << lang;
    }
}

// Language names of the instrument family that this one has no row for.
TEST_F(TextTable, LanguagesWithoutARowReadAsEnglish) {
    // One slot per row of the language table; a row added to one without the other fails here.
    EXPECT_EQ(TextSlotCount, LanguageTable.size());
    for (TextId id : AllIds()) {
        const std::string english = Text(id, Text::LanguageEnglish);
        // A language value without a row must fall back to the English slot for each id, including
        // the ids whose English text is empty.
        EXPECT_EQ(Text(id, Text::LanguageUnnamed), english) << id;
        EXPECT_EQ(Text(id, Text::LanguageSlovak), english) << id;
    }
}

TEST_F(TextTable, LanguageNamesAndSwitching) {
    // A language is identified by the text id of its own name, so the same constant serves as the
    // id to look up and as the language to look it up in.
    EXPECT_EQ(Text(Text::LanguageRussian, Text::LanguageEnglish), "RUSSIAN");
    EXPECT_EQ(Text(Text::LanguageRussian, Text::LanguageRussian), "\xD0\xD3\xD1\xD1\xCA\xC8\xC9");   // РУССКИЙ in Windows-1251
    EXPECT_EQ(Text(Text::LanguageGerman, Text::LanguageGerman), "DEUTSCH");
    EXPECT_EQ(Text(Text::NoName, Text::LanguageGerman), "kein_Name");

    // What is printed follows the language at once, soft keys and titles alike.
    ScreenTextClear();
    // The language changes between two prints of the same id. Both entries are read back only
    // afterwards, so the first must still hold the English text it was printed with.
    language = Text::LanguageEnglish;
    GotoXY(160, 9);
    PrintTextCentred(Text::MainMenu);
    language = Text::LanguageRussian;
    GotoXY(160, 30);
    PrintTextCentred(Text::MainMenu);
    // Stops the test before the two entries are read if they were not both recorded.
    ASSERT_EQ(ScreenTextCount(), 2u);
    EXPECT_EQ(ScreenTextUtf8(ScreenTextAt(0)), "MAIN MENU");
    EXPECT_EQ(ScreenTextUtf8(ScreenTextAt(1)), "ГЛАВНОЕ МЕНЮ");
}

TEST_F(TextTable, SymbolsReadBackAsTheLcdShowsThem) {
    // The second argument is the language slot, which decides how high bytes read: C4 FF is Äÿ in
    // slot 0 and Дя in slot 1, while 80 is µ in both. The literal is split before the C because a
    // hex escape would otherwise take it in as another digit.
    EXPECT_EQ(CodePageToUtf8("1 \x80s 20\x86" "C \xC4\xFF", 0), "1 µs 20°C Äÿ");
    EXPECT_EQ(CodePageToUtf8("1 \x80s \xC4\xFF", 1), "1 µs Дя");
    EXPECT_EQ(CodePageToUtf8("V/2\x02=\x18\x19", 2), "V/2 =↑↓");
    EXPECT_EQ(CodePageToUtf8("\xD7\xA0", 5), "██");   // letterless codes are blocks
}

TEST_F(TextTable, StringsAreEvenAlignedAndZeroPadded) {
    for (int32_t lang : Languages) {
        language = lang;
        for (TextId id : AllIds()) {
            const char* text = TextPointer(id);
            // The position in the shared pool shows the alignment, which the text pointer alone
            // would not.
            const size_t offset = size_t(text - TextPool);
            const size_t length = std::strlen(text);
            ASSERT_EQ(offset % 2, 0u) << id;
            // Text and terminator are rounded up to an even size: RANGE takes 5 + 1 = 6 bytes,
            // MODE takes 4 + 1 = 5 and one fill byte. This is asserted before the fill byte is
            // read, so that read stays inside the pool.
            ASSERT_LE(offset + length + 1 + (length + 1) % 2, TextPoolSize) << id;
            if ((length + 1) % 2) {
                EXPECT_EQ(text[length + 1], 0) << id << " has no fill byte";
            }
        }
    }
}

TEST_F(TextTable, GetTextCopiesOddAndEvenLengthsWhole) {
    for (TextId id : {Text::Mode, Text::Range, Text::HelpPageSinglePair}) {
        for (int32_t lang : Languages) {
            const std::string expected = Text(id, lang);
            // Two bytes more than the text leave room for the terminator and a fill byte. The
            // buffer starts out nonzero so that a missing terminator is not hidden by a zero
            // already there.
            std::vector<char> buffer(expected.size() + 2, '\x55');
            // Copies in the language that the Text call above has just selected.
            GetText(buffer.data(), buffer.size(), id);
            EXPECT_EQ(std::string(buffer.data()), expected) << id << " in " << lang;
        }
    }
}

TEST_F(TextTable, GetTextNeverWritesPastTheBuffer) {
    struct Case { TextId id; size_t size; const char* expected; };
    // The size includes the terminator, so a buffer of n bytes holds at most n - 1 characters. The
    // last case keeps 15: the line code with its three digits, the tab, the C and nine letters.
    const Case cases[] = {
        {Text::Range, 6, "RANGE"},   // exactly enough, odd length
        {Text::Mode, 5, "MODE"},    // exactly enough, even length
        {Text::Range, 5, "RANG"},
        {Text::Range, 4, "RAN"},
        {Text::Mode, 4, "MOD"},
        {Text::Range, 1, ""},
        {Text::HelpPagePropagationVelocity, 16, "\v010\tCPROPAGATI"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::memset(buffer, 0x55, sizeof buffer);
        GetText(buffer, c.size, c.id);
        EXPECT_STREQ(buffer, c.expected) << c.id << " into " << c.size;
        // Bytes from the stated size onward must still hold the 0x55 pattern, which shows a write
        // even one byte too far.
        for (size_t i = c.size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x55) << "byte " << i << " written";
    }
    char untouched = 0x55;
    // With size 0 there is no room even for a terminator, so nothing may be written.
    GetText(&untouched, 0, Text::Range);
    EXPECT_EQ(untouched, 0x55);
}

TEST_F(TextTable, TextCharAtReadsInPlace) {
    const std::string page = Text(Text::HelpPageBatteryManager, Text::LanguageEnglish);
    // Makes sure the page is much longer than the 128-byte line buffer, so that reading by index
    // is really tried beyond it.
    ASSERT_GT(page.size(), 300u);
    EXPECT_EQ(page.rfind("\v010\t090BATTERY MANAGER", 0), 0u);
    // The cast keeps bytes above 127 from turning negative where char is signed.
    for (uint32_t i = 0; i < page.size(); ++i) ASSERT_EQ(TextCharAt(Text::HelpPageBatteryManager, i), uint8_t(page[i])) << i;
    EXPECT_EQ(TextCharAt(Text::HelpPageBatteryManager, uint32_t(page.size())), 0);
    // Reading well past the end must also give 0 and not bytes of a neighbouring text.
    EXPECT_EQ(TextCharAt(Text::HelpPageBatteryManager, uint32_t(page.size()) + 1000), 0);
}

// Ids outside the ranges and languages outside 422..427 are not allowed;
// they read as the empty text and as English rather than past the tables.
TEST_F(TextTable, OutsideTheRangesIsEmpty) {
    // The ids next to the range edges, where an off-by-one in a bound would show, and the largest
    // 32-bit value. The loop further down checks the edges from the inside.
    for (TextId id : {TextId(713), TextId(2999), TextId(3475), TextId(5999), TextId(6063), TextId(0xFFFFFFFF)}) {
        EXPECT_FALSE(TextIdExists(id)) << id;
        EXPECT_STREQ(TextPointer(id), "") << id;
        EXPECT_EQ(TextCharAt(id, 0), 0) << id;
    }
    for (TextId id : {TextId(0), TextId(712), TextId(3000), TextId(3474), TextId(6000), TextId(6062)})
        EXPECT_TRUE(TextIdExists(id)) << id;
    language = 999;
    EXPECT_EQ(LanguageSlot(), 0u);
    EXPECT_STREQ(TextPointer(Text::MainMenu), "MAIN MENU");
}

// printf conversions in order; a '%' that starts none stands for itself.
std::vector<std::string> Conversions(const std::string& s) {
    // Returns \"%3ld\" and \"%%\" for \"%3ld%%\". Each step moves j over one part of a conversion:
    // flags, width, precision, length and type. Once a search runs off the end, j is npos and the
    // later searches keep it there, so the tests for npos suffice.
    std::vector<std::string> list;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        // A space is a printf flag, so \"5 % done\" yields \"% d\" and not a lone percent sign.
        size_t j = s.find_first_not_of("-+ #0", i + 1);
        if (j != std::string::npos && s[j] == '*') {
            ++j;
        } else {
            j = s.find_first_not_of("0123456789", j);
        }
        if (j != std::string::npos && s[j] == '.') {
            ++j;
            if (j < s.size() && s[j] == '*') {
                ++j;
            } else {
                j = s.find_first_not_of("0123456789", j);
            }
        }
        j = s.find_first_not_of("hlLqjzt", j);
        if (j != std::string::npos && std::strchr("%diouxXeEfFgGaAcsp", s[j])) {
            list.push_back(s.substr(i, j - i + 1));
            // Continues behind the type letter, so the second sign of \"%%\" is not taken for the
            // start of another conversion.
            i = j;
        } else {
            list.push_back("%");
        }
    }
    return list;
}

// Finds the same four layout codes that the layout tests search for. A picture code alone does not
// make a text rich.
bool IsRichText(const std::string& s) { return s.find_first_of("\t\n\v\r") != std::string::npos; }

TEST_F(TextTable, EveryLanguageKeepsTheRules) {
    // Checks the parser on a known format first, since the comparisons below would also pass if it
    // returned nothing.
    EXPECT_EQ(Conversions(Text(Text::MemoryUsage, Text::LanguageEnglish)), (std::vector<std::string>{"%3ld", "%%"}));
    size_t listed = 0;
    for (TextId id : AllIds()) {
        const std::string english = Text(id, Text::LanguageEnglish);
        if (english.empty()) continue;
        ++listed;
        for (int32_t lang : Languages) {
            const std::string text = Text(id, lang);
            EXPECT_FALSE(text.empty()) << "text " << id << " is empty in " << lang;
            // The calling code passes the same arguments whatever the language, so a translation
            // that changed, dropped or reordered a conversion would make printf read them wrongly.
            EXPECT_EQ(Conversions(text), Conversions(english)) << "text " << id << " in " << lang;
            // One-line texts go through the print functions' 128-byte buffer.
            if (!IsRichText(text)) {
                // 127 characters and the terminator fill the 128 bytes.
                EXPECT_LE(text.size(), 127u) << "text " << id << " in " << lang;
            }
        }
    }
    // Keeps the test from passing because nearly all English texts came back empty and were
    // skipped.
    EXPECT_GT(listed, 350u);
}

}  // namespace

namespace {

// Each help page opens with its heading and places its picture (the same
// command in every language, which the converter enforces).
TEST_F(TextTable, HelpPagesCarryTheirHeadingAndPicture) {
    // A picture number of 0 means that the page must contain no picture command.
    struct Page { TextId id; const char* heading; int picture; };
    const Page pages[] = {
        {Text::HelpPagePropagationVelocity, "PROPAGATION VELOCITY", 111}, {Text::HelpPageXtalk, "CROSS TALK POINT LOCATION (XTALK)", 115},
        {Text::HelpPageSinglePair, "THE STEPS OF MEASUREMENT", 0}, {Text::HelpPageComparisonToMemory, "COMPARISON TO MEMORY", 0},
        {Text::HelpPagePairComparison, "COMPARISON OF TWO PAIRS", 0}, {Text::HelpPageJoints, "JOINTS (splices)", 102},
        {Text::HelpPageCapacitanceNetwork, "CAPACITANCE NETWORK", 101}, {Text::HelpPageWetSection, "WET SECTION", 114},
        {Text::HelpPageOpenSheath, "OPEN SHEATH", 107}, {Text::HelpPageMismatch, "CHANGE OF CABLE TYPE (mismatch)", 105},
        {Text::HelpPageShort, "SHORT CIRCUIT (shunt fault)", 108}, {Text::HelpPageOpen, "OPEN CIRCUIT (series faults)", 106},
        {Text::HelpPageTapping, "TAPPING", 109}, {Text::HelpPageLooseContact, "LOOSE CONTACT", 104},
        {Text::HelpPageLoadcoil, "UNWANTED LOADCOILS", 103}, {Text::HelpPageBatteryManager, "BATTERY MANAGER", 0},
        {Text::HelpPagePcControl, "DATA TRANSFER PC PROGRAM", 0},
    };
    for (const Page& p : pages) {
        const std::string english = Text(p.id, Text::LanguageEnglish);
        const size_t start = english.find(p.heading);
        EXPECT_NE(start, std::string::npos) << p.id;
        // Layout codes may stand before the heading, so its position is searched for. The first
        // newline must then follow it directly, which rules out an earlier line or extra words
        // after the heading.
        EXPECT_EQ(english.find_first_of("\n"), start + std::strlen(p.heading)) << p.id << ": heading is not the first line";
        const size_t picture = english.find('\b');
        if (p.picture == 0) {
            EXPECT_EQ(picture, std::string::npos) << p.id;
        } else {
            // Takes the three digits and the comma, so 111 must match as \"111,\" and not as the
            // start of a longer number. If there is no picture, npos + 1 wraps to 0, and the
            // comparison fails on the page's first bytes instead of throwing.
            EXPECT_EQ(english.substr(picture + 1, 4), std::to_string(p.picture) + ",") << p.id;
        }
    }
}

}  // namespace
