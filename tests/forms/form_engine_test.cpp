// The form engine on lists of its own: which entries become rows and soft
// keys, scrolling, buttons and mode 8, sub-forms and the per-type editors.
#include "forms_fixture.h"
#include <algorithm>
#include <vector>

namespace {

using FormEngine = FormsTest;

TEST_F(FormEngine, ListEntriesAreRowsButtonsOrNothing) {
    // SAVE (button), unknown id, SETUP TYPE (Hidden), blank button, CANCEL,
    // RESULT NAME, blank row.
    const uint32_t list[] = {ParamIdSave, 9999, ParamIdSetupType, ParamIdBlankSoftKey, ParamIdCancel, ParamIdResultName, ParamIdBlankRow, 0};
    EXPECT_EQ(FormRow(list, 0, false), ParamFind(ParamIdResultName));
    EXPECT_EQ(FormRow(list, 1, false), ParamFind(ParamIdBlankRow));
    EXPECT_EQ(FormRow(list, 2, false), -1);
    EXPECT_EQ(FormRow(list, 0, true), ParamFind(ParamIdSave));
    EXPECT_EQ(FormRow(list, 1, true), ParamFind(ParamIdBlankSoftKey));
    EXPECT_EQ(FormRow(list, 2, true), ParamFind(ParamIdCancel));
    EXPECT_EQ(FormRow(list, 3, true), -1);
    EXPECT_EQ(FormRow(list, -1, false), -1);
    EXPECT_EQ(FormRow(nullptr, 0, false), -1);
    // An access changed at run time changes the kind.
    ParamSetAccess(ParamIdSetupType, static_cast<uint32_t>(ParamAccess::Editable));
    EXPECT_EQ(FormRow(list, 0, false), ParamFind(ParamIdSetupType));
}

TEST_F(FormEngine, ButtonsSitOnTheirSoftKeysAndModeEightIgnoresEsc) {
    const uint32_t list[] = {ParamIdSave, ParamIdBlankSoftKey, ParamIdCancel, ParamIdResultName, 0};   // SAVE, blank, CANCEL; RESULT NAME
    bool seen = false;
    config.onSnap = [&](uint32_t) {
        seen = true;
        std::vector<std::string> slots(4);
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            if (e.y > 227) slots[static_cast<size_t>(e.x / SoftKeyPitch)] += ScreenTextUtf8(e);
        }
        EXPECT_EQ(slots, (std::vector<std::string>{"SAVE", "", "CANCEL", ""}));
        EXPECT_EQ(Title(), "SAVE RESULT");
        EXPECT_EQ(Label(0), "RESULT NAME");
        EXPECT_EQ(Label(1), "");
    };
    // The blank slot and the key without a button do nothing.
    EXPECT_EQ(PlayForm("F2 F4 snap ESC ESC F1", 431, list, FormModeNoEsc), 0x1000);
    EXPECT_TRUE(seen);

    struct Case {
        const char* keys;
        int32_t result;
    } cases[] = {
        {"F3", 0},
        {"F2 F4 ESC F3", 0},          // blank slot, no button, ESC: all ignored
        {"ENTER 2 ENTER F1", 0x1100},  // a name typed, then SAVE
        {"ENTER 2 ENTER F3", 0x100},   // CANCEL keeps the typed name
        {"ESC POWER", 0},
        {"F2 F4 ESC", -1},             // still open
    };
    for (const Case& c : cases) {
        Fresh();
        EXPECT_EQ(PlayForm(c.keys, 431, list, FormModeNoEsc), c.result) << c.keys;
    }
    EXPECT_STREQ(ParamTextBuffer(ParamIdResultName), "");
    Fresh();
    EXPECT_EQ(PlayForm("ESC", 431, list), 0);   // without mode 8 ESC leaves
}

TEST_F(FormEngine, LongListsScrollByOneRowAtTheEdges) {
    // START TIME (ReadOnly) and nineteen editable rows; a Hidden record and an
    // unknown id take no row.
    const uint32_t list[] = {ParamIdStartTime, ParamIdSetupType, 9999, ParamIdSlaveType, ParamIdActiveBridge, ParamIdMeasuringMode, ParamIdMode, ParamIdRange, ParamIdPulse, ParamIdGain, ParamIdPvUnit, ParamIdZoom, ParamIdCable,
                             ParamIdSmooth, ParamIdCableConductor, ParamIdCableInsulation, ParamIdUseTavil, ParamIdKeyBeep, ParamIdSaveWarning, ParamIdLowBattBeep, ParamIdPowerOffTime, ParamIdLightOffTime, 0};
    std::vector<std::string> seen;
    config.onSnap = [&](uint32_t) {
        std::string marks = TextAt(312, 35) == "↑" ? "up" : "";
        marks += TextAt(312, 211) == "↓" ? "down" : "";
        seen.push_back(Label(0) + "|" + Label(16) + "|" + marks);
    };
    // Row 16 (SAVE WARNING) is the last one shown; DOWN on it scrolls and
    // selects LOW BATT BEEP, which ENTER switches off.
    std::string keys = "snap ";
    for (int i = 0; i < 15; ++i) keys += "DOWN ";
    keys += "snap DOWN snap ENTER DOWN DOWN DOWN snap ";
    for (int i = 0; i < 19; ++i) keys += "UP ";
    keys += "snap ESC";
    EXPECT_EQ(PlayForm(keys, 403, list), 0x100);
    EXPECT_EQ(ParamGet(ParamIdLowBattBeep), 0u);
    EXPECT_EQ(ParamGet(ParamIdSaveWarning), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "START TIME|SAVE WARNING|down",
                        "START TIME|SAVE WARNING|down",
                        "SLAVE TYPE|LOW BATT BEEP|updown",
                        "MEASURING MODE|LIGHT OFF TIME|up",   // the end: DOWN ignored
                        "START TIME|SAVE WARNING|down",       // UP on the first scrolls back
                    }));
    EXPECT_TRUE(Marked(1, ParamIdSlaveType));
    EXPECT_EQ(EntryAt(FormLabelX, 35)->fg, FormReadOnlyColour);
    EXPECT_EQ(EntryAt(FormLabelX, 46)->fg, 1u);
}

TEST_F(FormEngine, AFormWithoutSelectableRowsOnlyScrolls) {
    std::vector<uint32_t> list(20, ParamIdStartTime);   // START TIME twenty times, read-only
    list.push_back(0);
    std::vector<std::string> firstLabels;
    config.onSnap = [&](uint32_t) { firstLabels.push_back(Label(0) + (TextAt(312, 35).empty() ? "" : " up")); };
    EXPECT_EQ(PlayForm("ENTER LEFT RIGHT HELP DOWN snap UP snap UP snap ESC", 403, list.data()), 0);
    EXPECT_EQ(firstLabels, (std::vector<std::string>{"START TIME up", "START TIME", "START TIME"}));
    EXPECT_FALSE(Marked(0, ParamIdStartTime));
}

TEST_F(FormEngine, GroupRowsOpenSubFormsAndPowerThereOnlyClosesTheSubForm) {
    const uint32_t list[] = {ParamIdUseTavil, ParamIdGeneralSettings, 0};   // USE TAVIL, GENERAL SETTINGS
    std::vector<std::string> titles;
    config.onSnap = [&](uint32_t) { titles.push_back(Title()); };
    // KEY BEEP switched in the sub-form counts as a change of the parent.
    EXPECT_EQ(PlayForm("DOWN ENTER snap DOWN DOWN DOWN ENTER ESC snap ESC", 551, list), 0x100);
    EXPECT_EQ(titles, (std::vector<std::string>{"GENERAL SETTINGS", "ABOUT"}));
    EXPECT_TRUE(Marked(1, ParamIdGeneralSettings));
    EXPECT_EQ(ParamGet(ParamIdKeyBeep), 0u);

    Fresh();
    titles.clear();
    config.onSnap = [&](uint32_t) { titles.push_back(Title()); };
    EXPECT_EQ(PlayForm("DOWN ENTER POWER snap ESC", 551, list), 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"ABOUT"}));
}

TEST_F(FormEngine, EnterEditsEachTypeInPlace) {
    // SERVICE FUNCTION (Number), CABLE DIAMETER (Fixed, may be empty), CABLE
    // CAPACITANCE (Fixed), CABLE TEMPERATURE (Fixed, signed), DURATION made
    // editable below.
    const uint32_t list[] = {ParamIdServiceFunction, ParamIdCableDiameter, ParamIdCableCapacitance, ParamIdCableTemperature, ParamIdDuration, 0};
    struct Case {
        const char* keys;
        ParamId id;
        int32_t value;
        int32_t result;
    } cases[] = {
        {"ENTER 123 ENTER", 571, 123, 0x100},
        {"ENTER 99999999 ENTER", 571, 65535, 0x100},   // 7 digits, then the limit
        {"ENTER ENTER", 571, 0, 0x100},                // an empty entry keeps the value
        {"ENTER 5 ESC", ParamIdServiceFunction, 0, 0},
        {"DOWN ENTER ENTER", 147, NoValue, 0x100},     // empty: no value
        {"DOWN ENTER 55 ENTER", 147, 55, 0x100},
        {"DOWN ENTER 9 ESC", ParamIdCableDiameter, 40, 0},
        {"DOWN DOWN ENTER ENTER", ParamIdCableCapacitance, 490, 0},        // empty not allowed: kept
        {"DOWN DOWN ENTER 0 ENTER", 154, 1, 0x100},    // clamped to the lower limit
        {"DOWN DOWN DOWN ENTER 9999 ENTER", 151, 999, 0x100},
        {"DOWN DOWN DOWN DOWN ENTER 02103000", 469, 2 * 86400 + 10 * 3600 + 30 * 60, 0x100},
        {"DOWN DOWN DOWN DOWN ENTER 01250000", ParamIdDuration, 0, 0},   // no 25th hour
    };
    for (const Case& c : cases) {
        Fresh();
        ParamSetAccess(ParamIdDuration, static_cast<uint32_t>(ParamAccess::Editable));
        EXPECT_EQ(PlayForm(std::string(c.keys) + " ESC", 403, list), c.result) << c.keys;
        uint32_t raw = ParamGet(c.id);
        int32_t value = ParamTypeOf(c.id) == ParamType::Fixed ? ParamFixedValue(raw) : static_cast<int32_t>(raw);
        EXPECT_EQ(value, c.value) << c.keys;
    }
    // An empty CABLE DIAMETER shows its unit only.
    Fresh();
    ParamSet(ParamIdCableDiameter, static_cast<uint32_t>(NoValue));
    EXPECT_EQ(PlayForm("DOWN ESC", 403, list), 0);
    EXPECT_EQ(TextAt(FormValueX, RowTop(1)), "");
    // where it stands after a value: a space after the field's 5 cells
    EXPECT_EQ(TextAt(FormValueX + static_cast<int32_t>(5 * CharWidth('0') + CharWidth(' ')), RowTop(1)), "mm");
}

TEST_F(FormEngine, LongChoiceListsScrollAndOpenUpwardsNearTheBottom) {
    // MEASURING MODE: thirty options, seventeen shown.
    const uint32_t modes[] = {3, 0};
    bool seen = false;
    config.onSnap = [&](uint32_t) {
        seen = true;
        // The options stand two rows into the box, which starts on row 35.
        EXPECT_EQ(TextAt(FormValueX, 37), Text(Text::MeasuringModeDcVoltage));       // scrolled by one
        EXPECT_EQ(TextAt(FormValueX, 213), Text(Text::MeasuringModeReturnLoss));     // the 18th option, marked
        int32_t w = 0;
        for (const uint32_t* o = ParamChoices(ParamIdMeasuringMode); *o; ++o) w = std::max(w, static_cast<int32_t>(TextWidth(*o)));
        w += 9;
        EXPECT_EQ(TextAt(FormValueX + w - 7, 37), "↑");
        EXPECT_EQ(TextAt(FormValueX + w - 7, 213), "↓");
        EXPECT_EQ(GetPixel(FormValueX + w - 1, 213 + 5), 1u);
    };
    std::string keys = "ENTER ";
    for (int i = 0; i < 17; ++i) keys += "DOWN ";
    EXPECT_EQ(PlayForm(keys + "snap ENTER ESC", 403, modes), 0x100);
    EXPECT_TRUE(seen);
    EXPECT_EQ(ParamGet(ParamIdMeasuringMode), OptMeasuringModeReturnLoss);
    Fresh();
    EXPECT_EQ(PlayForm("ENTER UP DOWN UP ENTER ESC", 403, modes), 0x100);
    EXPECT_EQ(ParamGet(ParamIdMeasuringMode), OptMeasuringModeTdr);

    // LANGUAGE on the 15th row: the list ends on the field's row.
    std::vector<uint32_t> low(14, ParamIdBlankRow);   // blank rows
    low.push_back(ParamIdLanguage);
    low.push_back(0);
    std::vector<std::string> options;
    Fresh();
    config.onSnap = [&](uint32_t) {
        for (int32_t i = 0; i < 4; ++i) options.push_back(TextAt(FormValueX, RowTop(14) - 31 + 11 * i));
    };
    EXPECT_EQ(PlayForm("ENTER snap UP ENTER ESC", 403, low.data()), 0x100);
    EXPECT_EQ(options, (std::vector<std::string>{"ENGLISH", "RUSSIAN", "DEUTSCH", "FRENCH"}));
    EXPECT_EQ(ParamGet(ParamIdLanguage), static_cast<uint32_t>(OptLanguageEnglish));
}

TEST_F(FormEngine, ParamEditByIdEditsOneValueOnItsOwn) {
    int32_t flags = -1;
    ASSERT_TRUE(Play("22 ENTER", [&] { flags = ParamEditById(ParamIdSetupName, 170, 30, KeyEnter); }));
    EXPECT_EQ(flags & 0x100, 0x100);
    EXPECT_STREQ(ParamTextBuffer(ParamIdSetupName), "B");
    ASSERT_TRUE(Play("2 ESC", [&] { flags = ParamEditById(ParamIdSetupName, 170, 30, KeyEnter); }));
    EXPECT_EQ(flags & 0x100, 0);
    EXPECT_STREQ(ParamTextBuffer(ParamIdSetupName), "B");
    // An unknown id, and LEFT on a text, read no key.
    EXPECT_EQ(ParamEditById(9999, 170, 30, KeyEnter), 0);
    EXPECT_EQ(ParamEditById(ParamIdSetupName, 170, 30, KeyLeft), 0);
}

}  // namespace
