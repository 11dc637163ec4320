// The GENERAL SETTINGS form as the main menu's SETTINGS item opens it:
// its rows, the in-place changes, the editors it opens, help and leaving.
#include "forms_fixture.h"
#include "../../firmware/params/param_ids.h"
#include "../../firmware/keypad/clock.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using GeneralSettings = FormsTest;

// Positions counted from 0 down the form. Each is used to find the row's place on the screen and
// also as the number of DOWN keys that reach it, because the form opens with row 0 selected. They
// must therefore follow the order of the labels checked in the first test.
constexpr int32_t RowName = 0, RowDateTime = 1, RowPowerOff = 2, RowKeyBeep = 3, RowPvUnit = 4, RowLanguage = 5;

// Every key is followed by a space, so the caller can append the next token directly: Downs(2) +
// "ENTER" gives "DOWN DOWN ENTER", and Downs(0) is empty.
std::string Downs(int32_t n) {
    std::string keys;
    for (int32_t i = 0; i < n; ++i) keys += "DOWN ";
    return keys;
}

// Converts through the firmware's own DateToSeconds, so expected times use the same count of
// seconds as the clock. Each call overwrites the shared ClockFields and ClockSeconds, so make
// these calls before Fresh() sets up the run under test.
uint32_t ClockAt(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second) {
    ClockFields = {year, month, day, hour, minute, second};
    DateToSeconds();
    return ClockSeconds;
}

TEST_F(GeneralSettings, ShowsEightRowsWithValuesAndNoSoftKeys) {
    // The checks sit in the snap callback, while the form is open. If the script never reached its
    // snap they would be skipped silently, and only this flag would show it.
    bool seen = false;
    config.onSnap = [&](uint32_t) {
        seen = true;
        EXPECT_EQ(Title(), "GENERAL SETTINGS");
        const std::vector<std::string> labels = {"OPERATOR'S NAME", "DATE-TIME", "POWER OFF TIME", "KEY BEEP",
                                                 "PV UNIT", "LANGUAGE", "LOAD FACTORY DEFAULTS", "UPGRADE"};
        for (int32_t row = 0; row < 8; ++row) EXPECT_EQ(Label(row), labels[row]) << row;
        // Row 8 would be a ninth row; its empty label proves that the form ends after eight.
        EXPECT_EQ(Label(8), "");
        EXPECT_EQ(Value(RowName), "");
        // The last digit of the seconds is cut off, because the virtual clock runs on while the
        // form opens: anything from 12:00:00 to 12:00:09 passes.
        EXPECT_EQ(Value(RowDateTime).substr(0, 18), "01/01/2026-12:00:0");
        EXPECT_EQ(Value(RowPowerOff), "15 min");
        EXPECT_EQ(Value(RowKeyBeep), "[*]");
        EXPECT_EQ(Value(RowPvUnit), "V/2");
        EXPECT_EQ(Value(RowLanguage), "ENGLISH");
        EXPECT_TRUE(Marked(RowName, ParamIdOperatorsName));
        EXPECT_FALSE(Marked(RowDateTime, ParamIdDateTime));
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            EXPECT_LT(ScreenTextAt(i).y, 227) << "soft-key label " << ScreenTextUtf8(ScreenTextAt(i));
            EXPECT_NE(ScreenTextAt(i).x, 312) << "scroll mark";
        }
    };
    int32_t result = -1;
    // Goes through SettingsOperation instead of the fixture's PlayGeneralSettings, so the menu's
    // own way into the form is tested too.
    ASSERT_TRUE(Play("snap ESC", [&] { result = SettingsOperation(Text::Settings); }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, 0);
}

TEST_F(GeneralSettings, LeftAndRightOnLanguageRedrawTheFormInTheNewLanguage) {
    struct Case {
        const char* keys;
        uint32_t language;
    } cases[] = {
        {"RIGHT", OptLanguageRussian},
        {"RIGHT RIGHT", OptLanguageGerman},
        {"RIGHT RIGHT RIGHT", OptLanguageFrench},
        {"RIGHT RIGHT RIGHT RIGHT", OptLanguageFrench},   // nothing after FRENCH
        {"RIGHT RIGHT LEFT", OptLanguageRussian},
        {"LEFT", OptLanguageEnglish},                     // nothing before ENGLISH
    };
    for (const Case& c : cases) {
        // Each case counts its keys from ENGLISH, so the language chosen by the case before must
        // be gone.
        Fresh();
        bool seen = false;
        // Set after Fresh(), which clears onSnap; set earlier, it would never be called.
        config.onSnap = [&](uint32_t) {
            // Already redrawn, before the form is left.
            seen = true;
            // Text() looks its strings up in the current language, so the comparisons below mean
            // something only once the language is right. A failure here leaves the callback only;
            // the script plays on.
            ASSERT_EQ(static_cast<uint32_t>(*CurrentLanguage), c.language);
            EXPECT_EQ(Title(), Text(Text::GeneralSettings)) << c.keys;
            EXPECT_EQ(Label(RowName), Text(Text::OperatorsName)) << c.keys;
            EXPECT_EQ(Label(RowLanguage), Text(Text::Language)) << c.keys;
            EXPECT_EQ(Value(RowLanguage), Text(c.language)) << c.keys;
            ASSERT_NE(EntryAt(FormLabelX, RowTop(RowName)), nullptr) << c.keys;
            EXPECT_EQ(EntryAt(FormLabelX, RowTop(RowName))->languageSlot, LanguageSlotOf(c.language));
            EXPECT_TRUE(Marked(RowLanguage, ParamIdLanguage)) << c.keys;
        };
        int32_t result = PlayGeneralSettings(Downs(RowLanguage) + c.keys + " snap ESC");
        EXPECT_TRUE(seen) << c.keys;
        // 0x100 reports that something was changed, 0 that nothing was. Only the LEFT case ends in
        // ENGLISH, and there the key had no effect.
        EXPECT_EQ(result, c.language == OptLanguageEnglish ? 0 : 0x100) << c.keys;
        EXPECT_EQ(ParamGet(ParamIdLanguage), c.language) << c.keys;
    }
    // The titles really differ by language.
    Fresh();
    std::string english = Text(Text::GeneralSettings);
    ParamSet(ParamIdLanguage, OptLanguageRussian);
    // If two languages shared one title, the title check in the loop could pass without any
    // redraw.
    EXPECT_NE(Text(Text::GeneralSettings), english);
}

TEST_F(GeneralSettings, EnterTogglesKeyBeepWhileLeftAndRightOnlyReprintIt) {
    std::vector<std::string> shown;
    config.onSnap = [&](uint32_t) { shown.push_back(Value(RowKeyBeep)); };
    // The second ENTER brings the beep back to on, yet the result is 0x100: the form reports that
    // a change was made, not that the final value differs from the first.
    EXPECT_EQ(PlayGeneralSettings(Downs(RowKeyBeep) + "ENTER snap LEFT RIGHT snap ENTER snap ESC"), 0x100);
    EXPECT_EQ(shown, (std::vector<std::string>{"[ ]", "[ ]", "[*]"}));
    EXPECT_EQ(ParamGet(ParamIdKeyBeep), 1u);

    Fresh();
    shown.clear();
    config.onSnap = [&](uint32_t) { shown.push_back(Value(RowKeyBeep)); };
    // Holding RIGHT for 1500 ms also sends repeated codes, and none of these may toggle the box or
    // count as a change.
    EXPECT_EQ(PlayGeneralSettings(Downs(RowKeyBeep) + "LEFT RIGHT hold:RIGHT:1500 snap ESC"), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"[*]"}));
    EXPECT_TRUE(Marked(RowKeyBeep, ParamIdKeyBeep));
}

TEST_F(GeneralSettings, HelpShowsTheRowsHelpTextUnderItsLabel) {
    std::vector<std::string> titles;
    config.onSnap = [&](uint32_t) { titles.push_back(Title()); };
    // The first ESC closes the help and the second leaves the form, so the two snaps see the help
    // page and then the form again.
    EXPECT_EQ(PlayGeneralSettings("HELP snap ESC snap ESC"), 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"OPERATOR'S NAME", "GENERAL SETTINGS"}));
    EXPECT_TRUE(Marked(RowName, ParamIdOperatorsName));   // back with the same row selected

    // KEY BEEP has no help text: HELP does nothing, the next ESC leaves.
    Fresh();
    titles.clear();
    config.onSnap = [&](uint32_t) { titles.push_back(Title()); };
    // There is just one ESC. Had HELP opened a page, that ESC would have closed the page and left
    // the form open, and the result would be -1.
    EXPECT_EQ(PlayGeneralSettings(Downs(RowKeyBeep) + "HELP snap ESC"), 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"GENERAL SETTINGS"}));
}

TEST_F(GeneralSettings, EnterOnPowerOffTimeOpensAPopUpListWithTheCurrentOptionMarked) {
    const int32_t top = RowTop(RowPowerOff);
    const uint32_t widest = std::max({TextWidth(Text::OffTimeOff), TextWidth(Text::OffTime5Min), TextWidth(Text::OffTime15Min), TextWidth(Text::OffTime60Min)});
    // The marked line's bar is one column wider than the widest option, as a row's mark is one
    // wider than its label. The bar's last column is then FormValueX + w - 1, where no letter can
    // be mistaken for it.
    const int32_t w = static_cast<int32_t>(widest) + 1;
    // The row above (DATE-TIME) as it was before the list opened.
    std::vector<uint32_t> above, aboveWithList;
    // Copies the eleven pixel lines directly above the field over the full width of 320, which
    // makes 3520 cells, so a list that spills upwards by a single pixel is noticed.
    auto rowsAbove = [&] {
        std::vector<uint32_t> cells;
        for (int32_t y = top - 11; y < top; ++y)
            for (int32_t x = 0; x < 320; ++x) cells.push_back(GetPixel(x, y));
        return cells;
    };
    bool seen = false;
    config.onSnap = [&](uint32_t n) {
        // Snaps are numbered from 1. The first is taken before ENTER opens the list and only keeps
        // the picture to compare with.
        if (n == 1) {
            above = rowsAbove();
            return;
        }
        seen = true;
        aboveWithList = rowsAbove();
        const char* options[] = {"OFF", "5 min", "15 min", "60 min"};
        // The options lie 11 pixels apart from top + 2, at offsets 2, 13, 24 and 35. A fifth would
        // be at 46, which is checked to be empty below.
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(TextAt(FormValueX, top + 2 + 11 * i), options[i]);
            // Only "15 min" is marked: the inverted bar's last column.
            EXPECT_EQ(GetPixel(FormValueX + w - 1, top + 2 + 11 * i + 5), i == 2 ? 1u : 0u) << options[i];
        }
        EXPECT_EQ(TextAt(FormValueX, top + 46), "");   // four lines only
        EXPECT_EQ(GetPixel(FormValueX - 2, top), 1u);       // the frame, on the field's row
        // The frame's lower right corner. Four lines of 11 pixels with 2 above and 2 below make
        // 48, so the last pixel line is top + 47.
        EXPECT_EQ(GetPixel(FormValueX + w + 1, top + 47), 1u);
        // Nothing of the values under the list (LANGUAGE's "ENGLISH") beside it.
        for (int32_t y = top; y < top + 48; ++y)
            for (int32_t x = FormValueX + w + 2; x < 320; ++x) ASSERT_EQ(GetPixel(x, y), 0u) << x << "," << y;
    };
    // One ESC closes the list without choosing, the other leaves the form, so nothing counts as
    // changed.
    EXPECT_EQ(PlayGeneralSettings(Downs(RowPowerOff) + "snap ENTER snap ESC ESC"), 0);
    EXPECT_EQ(aboveWithList, above);
    EXPECT_TRUE(seen);
    EXPECT_EQ(ParamGet(ParamIdPowerOffTime), OptOffTime15Min);
    EXPECT_EQ(Value(RowPowerOff), "15 min");   // the form is back

    struct Case {
        const char* keys;
        uint32_t option;
    } cases[] = {
        {"DOWN ENTER", OptOffTime60Min},
        {"DOWN DOWN DOWN ENTER", OptOffTime60Min},   // the last option stays marked
        {"UP UP UP UP ENTER", OptOffTimeOff},
        {"UP ESC", OptOffTime15Min},
    };
    for (const Case& c : cases) {
        Fresh();
        // The ESC added here leaves the form once the list has closed. In the "UP ESC" case the
        // first ESC has only closed the list, and the option moved to is dropped.
        EXPECT_EQ(PlayGeneralSettings(Downs(RowPowerOff) + "ENTER " + c.keys + " ESC"), c.option == 415 ? 0 : 0x100)
            << c.keys;
        EXPECT_EQ(ParamGet(ParamIdPowerOffTime), c.option) << c.keys;
        // The value is read through the pointer as well as through ParamGet, since both must show
        // the chosen option.
        EXPECT_EQ(*PowerOffTimeValue, c.option) << c.keys;
    }
}

// Digits in one token are separate presses: 22 is B, the second letter on key 2, and 666 is O.
// Repeating a key steps through its letters until another key or a pause, such as the 800 ms here,
// fixes the letter. Key 1 doesn't step, so each press adds a character.
TEST_F(GeneralSettings, OperatorsNameIsTypedByMultiTap) {
    struct Case {
        const char* before;
        const char* keys;
        const char* after;
        int32_t result;
    } cases[] = {
        {"", "22 666 22 ENTER", "BOB", 0x100},   // a new key starts a new letter
        {"", "2 wait:800 2 0 0 7777 ENTER", "AA S", 0x100},
        {"", "1111111111111111 ENTER", "111111111111111", 0x100},   // 15 characters at most
        {"ANNA", "22 ENTER", "ANNAB", 0x100},
        {"ANNA", "F4 F4 ENTER", "AN", 0x100},    // F4 deletes from the end
        {"ANNA", "22 ESC", "ANNA", 0},           // ESC keeps the old name
    };
    for (const Case& c : cases) {
        Fresh();
        // Written straight into the store after Fresh(), which would undo it, and before the form
        // opens, so the editor starts from this name. It doesn't count as a change: the ESC case
        // still returns 0.
        std::strcpy(ParamTextBuffer(ParamIdOperatorsName), c.before);
        // The name is row 0, so ENTER opens its editor without any DOWN.
        EXPECT_EQ(PlayGeneralSettings(std::string("ENTER ") + c.keys + " ESC"), c.result) << c.keys;
        EXPECT_STREQ(ParamTextBuffer(ParamIdOperatorsName), c.after) << c.keys;
        EXPECT_EQ(Value(RowName), c.after) << c.keys;
    }
}

// The digits run through day, month, year, hour, minute and second without separators:
// 15062027083000 is 15 June 2027, 08:30:00. A full entry needs no ENTER at the end, and a date
// that doesn't exist leaves both the clock and the result as they were.
TEST_F(GeneralSettings, DateTimeEditingSetsTheClock) {
    const uint32_t start = ClockAt(2026, 1, 1, 12, 0, 0);
    struct Case {
        const char* digits;
        uint32_t clock;   // 0: unchanged
    } cases[] = {
        {"15062027083000", ClockAt(2027, 6, 15, 8, 30, 0)},
        {"29022024235959", ClockAt(2024, 2, 29, 23, 59, 59)},
        {"ENTER ENTER 2030 ENTER ENTER ENTER", ClockAt(2030, 1, 1, 12, 0, 0)},   // ENTER keeps a field
        {"29022023000000", 0},                                                   // no such day
        {"15 ESC", 0},
    };
    for (const Case& c : cases) {
        Fresh();
        // Read after Fresh(), because that begins a new run and the two times must belong to the
        // same one.
        uint64_t before = HeadlessNowMs();
        int32_t result = PlayGeneralSettings(std::string("DOWN ENTER ") + c.digits + " ESC");
        uint32_t elapsed = static_cast<uint32_t>((HeadlessNowMs() - before) / 1000);
        uint32_t expected = c.clock != 0 ? c.clock : start;
        EXPECT_GE(GetRtcSeconds(), expected) << c.digits;
        // The clock runs on during the rest of the script, so it is checked against a window. The
        // extra second covers the fraction lost when the milliseconds are divided down.
        EXPECT_LE(GetRtcSeconds(), expected + elapsed + 1) << c.digits;
        EXPECT_EQ(result, c.clock != 0 ? 0x100 : 0) << c.digits;
        EXPECT_EQ(Title(), "GENERAL SETTINGS") << c.digits;
    }
}

TEST_F(GeneralSettings, FactoryDefaultsRestoreEnglishAfterAGermanStart) {
    // The power-on applied a German PC locale; the user typed a name.
    ParamSet(ParamIdLanguage, OptLanguageGerman);
    // Starts again with German already chosen, so the test shows that the defaults bring back
    // English and not the language of the start.
    ParamsInit(false);
    std::strcpy(ParamTextBuffer(ParamIdOperatorsName), "ANNA");
    ParamSet(ParamIdPowerOffTime, OptOffTime60Min);
    ParamsInit(false);

    // The action restarts the instrument: the form redraws, then reads the
    // POWER the restart queued and leaves.
    EXPECT_EQ(PlayGeneralSettings(Downs(6) + "ENTER"), 0);
    EXPECT_EQ(RunState, RunRestarting);
    EXPECT_EQ(*CurrentLanguage, static_cast<int32_t>(OptLanguageEnglish));
    // The form has returned by now, but the screen still holds its last drawing, so this and the
    // values below show what the redraw put there.
    EXPECT_EQ(Title(), "GENERAL SETTINGS");
    EXPECT_EQ(Value(RowLanguage), "ENGLISH");
    EXPECT_EQ(Value(RowName), "");
    EXPECT_EQ(Value(RowPowerOff), "15 min");
    EXPECT_STREQ(ParamTextBuffer(ParamIdOperatorsName), "");
}

// POWER gives 0 even after KEY BEEP was toggled, so a caller can't take 0 to mean that no
// parameter changed.
TEST_F(GeneralSettings, EscLeavesWithTheChangesAndPowerWithNothing) {
    struct Case {
        const char* keys;
        int32_t result;
    } cases[] = {
        {"ESC", 0},
        {"DOWN DOWN DOWN ENTER ESC", 0x100},
        {"DOWN DOWN DOWN ENTER POWER", 0},
        {"DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER ESC", 0},   // UPGRADE does nothing
    };
    for (const Case& c : cases) {
        Fresh();
        EXPECT_EQ(PlayGeneralSettings(c.keys), c.result) << c.keys;
    }
    // Without ESC or POWER the form stays open.
    Fresh();
    // DOWN UP comes back to the name, and the two ENTERs open and close its editor. The keys then
    // run out with the form waiting, which PlayForm turns into -1.
    EXPECT_EQ(PlayGeneralSettings("DOWN UP ENTER ENTER"), -1);
}

}  // namespace
