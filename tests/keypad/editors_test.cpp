// The field editors: multi-tap text, digit strings, fixed-point numbers.
#include "keypad_fixture.h"
#include "../../firmware/keypad/editors.h"
#include <cstdio>
#include <tuple>
#include <string>
#include <vector>

namespace {

using Editors = KeypadTest;

// Plays key scripts into the text, digit and number editors and checks what they answer, what they
// leave in the buffer, and that numeric mode and the colours are back to normal. RunTextCases
// serves both text editors through a function pointer: after a fresh Reset it copies the initial
// text into a local buffer, runs the editor and compares buffer and answer. EditNumber answers by
// value instead, with NoValue for an entry left empty. FieldCells and PrintFixed are checked
// directly, without keys.
struct TextCase {
    const char* initial;
    // The count includes the terminating zero, so a capacity of 5 takes four characters.
    uint32_t capacity;
    const char* script;
    const char* text;
    uint32_t answer;
};

void RunTextCases(KeypadTest& t, const std::vector<TextCase>& cases,
                  uint32_t (*edit)(char*, int32_t, int32_t, uint32_t)) {
    for (const TextCase& c : cases) {
        t.Reset();
        // This is larger than the greatest capacity in the tables, 24, so an initial text longer
        // than its field reaches the editor whole and the cutting is the editor's own.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s", c.initial);
        uint32_t answer = 0;
        t.RunWithKeys(c.script, [&] { answer = edit(buffer, 20, 100, c.capacity); });
        EXPECT_STREQ(buffer, c.text) << "'" << c.initial << "' + " << c.script;
        EXPECT_EQ(answer, c.answer) << c.script;
        EXPECT_FALSE(NumericMode) << c.script;
        EXPECT_EQ(ForegroundColour, 1u) << c.script;
        EXPECT_EQ(BackgroundColour, 0u) << c.script;
    }
}

TEST_F(Editors, MultiTapCyclesWithin700MsAndStartsANewCharacterOtherwise) {
    // Key 7 starts at P and each quick press steps on through S and 7, then back to P: four
    // presses give S, five give 7, six give P. Another key or a longer pause settles the character
    // and begins the next. Key 1 has nothing to cycle through, so 11 enters it twice. ESC empties
    // the buffer here.
    RunTextCases(*this,
                 {
                     {"", 17, "7777 ENTER", "S", EditConfirmed},
                     {"", 17, "77777 ENTER", "7", EditConfirmed},
                     {"", 17, "777777 ENTER", "P", EditConfirmed},
                     {"", 17, "23 ENTER", "AD", EditConfirmed},
                     {"", 17, "11 ENTER", "11", EditConfirmed},
                     {"", 17, "2 wait:800 2 ENTER", "AA", EditConfirmed},
                     {"", 17, "2 wait:550 2 wait:550 2 ENTER", "C", EditConfirmed},   // measured from the last press
                     {"", 17, "00 ENTER", " ", EditConfirmed},
                     {"", 17, "0 wait:800 0 ENTER", "00", EditConfirmed},
                     {"", 17, "22 F4 3 ENTER", "D", EditConfirmed},   // DEL drops the pending B
                     {"", 17, "2 3 F4 F4 4 ENTER", "G", EditConfirmed},
                     {"", 17, "F4 ENTER", "", EditConfirmed},
                     {"NAME", 17, "ENTER", "NAME", EditConfirmed},
                     {"NAME", 17, "F4 F4 8 ENTER", "NAT", EditConfirmed},
                     {"NAME", 17, "9 ENTER", "NAMEW", EditConfirmed},
                     {"NAME", 17, "2 ESC", "", EditAborted},
                     {"", 5, "2 3 4 5 6 7 ENTER", "ADGJ", EditConfirmed},    // four cells
                     {"ABCD", 5, "2 ENTER", "ABCD", EditConfirmed},          // full: the key is ignored
                     {"ABCD", 5, "F4 ENTER", "ABC", EditConfirmed},
                     {"ABCD", 5, "F4 F4 5 ENTER", "ABJ", EditConfirmed},
                     {"ABCDEFG", 5, "ENTER", "ABCD", EditConfirmed},        // longer than the field: cut
                     {"", 17, "STO RCL START 2 ENTER", "A", EditConfirmed},   // unused keys are ignored
                 },
                 EditTextLetters);
}

TEST_F(Editors, FullFieldBlinksItsLastCell) {
    char buffer[5] = "ABCD";
    const int32_t cw = static_cast<int32_t>(CharWidth('W'));
    std::vector<std::vector<uint32_t>> shots;
    config.onSnap = [&](uint32_t) { shots.emplace_back(LcdCells.begin(), LcdCells.end()); };
    // The second between the snaps has to land them in opposite phases of the blink, so this wait
    // depends on the blink's timing.
    RunWithKeys("snap wait:1000 snap ENTER", [&] { EditTextLetters(buffer, 20, 100, 5); });
    ASSERT_EQ(shots.size(), 2u);
    // Between the two phases of the blink exactly the last cell differs,
    // the whole of it, so no row or column of its glyph stays unblinking.
    const int32_t left = 20 + 3 * cw;
    for (int32_t y = 0; y < LcdHeight; ++y)
        for (int32_t x = 0; x < LcdWidth; ++x) {
            const bool inBlink = x >= left && x < left + cw && y >= 100 && y < 100 + FontHeight;
            const size_t i = static_cast<size_t>(y * LcdWidth + x);
            // The comparison works both ways: a cell inside the last character must differ and a
            // cell outside it must not.
            ASSERT_EQ(shots[0][i] != shots[1][i], inBlink) << x << "," << y;
        }
}

TEST_F(Editors, DigitStringStartsBlankAndKeepsTheOldTextOnAnEmptyEntry) {
    // Unlike the letter editor, ESC gives the old text back, and so does ENTER when nothing is
    // left of the entry, as after "5 F4". A capacity of 8 takes the first seven of nine digits.
    // The old text is itself cut to 15 characters, even where the capacity is 24.
    RunTextCases(*this,
                 {
                     {"1234", 8, "56 ENTER", "56", EditConfirmed},
                     {"1234", 8, "22 ENTER", "22", EditConfirmed},   // no letters, no cycling
                     {"1234", 8, "123456789 ENTER", "1234567", EditConfirmed},
                     {"1234", 8, "ENTER", "1234", EditConfirmed},
                     {"1234", 8, "56 ESC", "1234", EditAborted},
                     {"1234", 8, "5 F4 ENTER", "1234", EditConfirmed},
                     {"12345678901234567890", 24, "ESC", "123456789012345", EditAborted},   // 15 kept
                 },
                 EditDigitString);
}

TEST_F(Editors, TooSmallACapacityLeavesTheBufferAlone) {
    char buffer[4] = "XYZ";
    uint32_t answer = 0;
    SetNumericMode(1);
    // A capacity of 1 has room for the terminating zero alone. The script is empty, so EditText
    // has to return without waiting for a key, or RunWithKeys fails the test.
    RunWithKeys("", [&] { answer = EditText(buffer, 20, 100, 1, 6, LettersKeyMap); });
    EXPECT_EQ(answer, EditAborted);
    EXPECT_STREQ(buffer, "XYZ");
}

TEST_F(Editors, FieldCellsFollowTheLargerLimit) {
    // The width is the digit count of the limit larger in size plus two cells, room for a sign and
    // a point: -99..5 has two digits and gets 4. It stops at 7, however long the limit.
    const std::vector<std::tuple<int32_t, int32_t, uint32_t>> cases = {
        {0, 9, 3},     {-9, 9, 3},       {0, 10, 4},    {-99, 5, 4},         {300, 999, 5},
        {-999, 999, 5}, {900, 2999, 6},  {1, 32000, 7}, {-32768, 0, 7},      {INT32_MIN, INT32_MAX, 7},
    };
    for (const auto& [lower, upper, cells] : cases) EXPECT_EQ(FieldCells(lower, upper), cells) << lower << ".." << upper;
}

TEST_F(Editors, PrintFixedIsRightAlignedInTheFieldWidth) {
    struct Case {
        int32_t value;
        uint32_t decimals;
        int32_t lower, upper;
        const char* text;
    };
    // The limits set the width and not the value: 900..2999 gives six cells, so 200.0 gets one
    // blank in front. A text wider than its field is not cut, as 42.0000 in four cells shows, and
    // NoValue prints nothing.
    const std::vector<Case> cases = {
        {667, 3, 300, 999, "0.667"},   {2000, 1, 900, 2999, " 200.0"}, {-125, 1, -999, 999, "-12.5"},
        {5, 2, 0, 999, " 0.05"},       {42, 0, 0, 99, "  42"},         {42, 4, 0, 99, "42.0000"},
        {NoValue, 1, -999, 999, ""},
    };
    for (const Case& c : cases) {
        ScreenTextClear();
        GotoXY(20, 50);
        PrintFixed(c.value, c.decimals, c.lower, c.upper);
        EXPECT_EQ(TextsIn(20, 50, 1, 1), c.text) << c.value << "/" << c.decimals;
    }
}

TEST_F(Editors, EditNumberClampsAnswersNoValueAndTogglesTheSign) {
    struct Case {
        int32_t value;
        uint32_t decimals;
        int32_t lower, upper;
        const char* script;
        int32_t answer;
    };
    // Values count in units of the last decimal, so -125 with one decimal is -12.5. The limits
    // also set how many digits are taken: with 999 the 4 of "9994" is dropped. RCL turns the sign
    // before or after the digits, and twice cancels out. ENTER without an entry answers NoValue,
    // while ESC answers the value passed in.
    const std::vector<Case> cases = {
        {500, 3, 300, 999, "12 ENTER", 300},      // 0.012, clamped up to the lower limit
        {500, 3, 300, 999, "9994 ENTER", 999},    // three digits at most
        {500, 3, 300, 999, "ENTER", NoValue},
        {500, 3, 300, 999, "0 ENTER", 300},       // a typed 0 is an entry
        {500, 3, 300, 999, "00 7 ENTER", 300},    // leading zeros swallowed: 7
        {500, 3, 300, 999, "8 ESC", 500},
        {NoValue, 1, -999, 999, "ESC", NoValue},
        {0, 0, 0, 50, "99 ENTER", 50},            // clamped down
        {0, 0, 0, 999, "123 F4 4 ENTER", 124},
        {0, 0, 0, 999, "5 F4 ENTER", 0},          // still an entry after deleting
        {0, 1, -999, 999, "RCL 125 ENTER", -125}, // CABLE TEMPERATURE -12.5
        {0, 1, -999, 999, "125 RCL RCL ENTER", 125},
        {0, 1, -999, 999, "125 RCL ENTER", -125},
        {0, 1, -999, 999, "3 ENTER", 3},          // F3 is the digit 3 during the entry
        {0, 0, -50, 0, "12 ENTER", -12},          // negative-only limits start negative
        {0, 0, -50, 0, "RCL 12 ENTER", -12},      // and cannot be turned positive
        {0, 0, 0, 99, "RCL 12 ENTER", 12},
        {0, 0, -32767, 32767, "RCL 32768 ENTER", -32767},   // a typed -32768 is clamped, not NoValue
    };
    for (const Case& c : cases) {
        Reset();
        int32_t answer = 0;
        RunWithKeys(c.script, [&] { answer = EditNumber(c.value, c.decimals, c.lower, c.upper, 20, 100); });
        EXPECT_EQ(answer, c.answer) << c.lower << ".." << c.upper << ": " << c.script;
        EXPECT_FALSE(NumericMode) << c.script;
        EXPECT_EQ(ForegroundColour, 1u) << c.script;
    }
}

TEST_F(Editors, EditNumberLabelsTheSignKeyOnlyWhenBothSignsAreAllowed) {
    struct Case {
        int32_t lower, upper;
        bool shown;
    };
    for (const Case& c : {Case{-999, 999, true}, Case{0, 999, false}, Case{-50, 0, false}}) {
        Reset();
        RunWithKeys("ENTER", [&] { EditNumber(0, 1, c.lower, c.upper, 20, 100); });
        // The label is still on the screen after ENTER, so it can be read once the edit is over.
        // With 0..999 or -50..0 the limits fix the sign, leaving RCL nothing to turn.
        EXPECT_EQ(TextsIn(158, 227, 79, 13) == "+/-", c.shown) << c.lower << ".." << c.upper;
    }
}

}  // namespace
