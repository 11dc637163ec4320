// Calendar conversions, the clock, date-time and duration fields, status line.
#include "keypad_fixture.h"
#include "../../firmware/firmware.h"
#include "../../firmware/keypad/clock.h"
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = KeypadTest;

// Checks the firmware's clock against the host's calendar functions, then follows its values
// outward: printed as date-times and durations, edited field by field, and shown on the status
// line. The conversions pass their values through the globals ClockFields and ClockSeconds, so a
// test fills one, calls the conversion and reads the other. The editors run under a key script,
// and the display is judged by the texts recorded at a position or by the LCD cells themselves.
// Expected seconds are worked out in UTC, so the host's time zone and daylight saving cannot shift
// them.
int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 1 January 2000 goes in as 100, 0, 1.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<int64_t>(timegm(&t));
}

TEST_F(Clock, ConversionsAgreeWithTheCalendarOnEveryDayOf2000To2099) {
    const int64_t epoch = CalendarSeconds(2000, 1, 1, 0, 0, 0);
    const int64_t end = CalendarSeconds(2100, 1, 1, 0, 0, 0);
    int failures = 0;
    // The limit keeps one broken rule from reporting thousands of days. It is tested once a day
    // and a day can add four failures, two for each offset, so up to eight may be reported.
    for (int64_t day = epoch; day < end && failures < 5; day += 86400) {
        for (int64_t offset : {0, 86399}) {   // midnight and the day's last second
            const std::time_t at = static_cast<std::time_t>(day + offset);
            std::tm t{};
            gmtime_r(&at, &t);
            // Clock seconds count from the start of 2000. The 36525 days up to the end of 2099
            // make 3155760000 seconds, which fits an unsigned 32-bit value but not a signed one.
            const uint32_t expected = static_cast<uint32_t>(at - epoch);
            ClockFields = {static_cast<uint32_t>(t.tm_year + 1900), static_cast<uint32_t>(t.tm_mon + 1),
                           static_cast<uint32_t>(t.tm_mday),        static_cast<uint32_t>(t.tm_hour),
                           static_cast<uint32_t>(t.tm_min),         static_cast<uint32_t>(t.tm_sec)};
            DateToSeconds();
            if (ClockSeconds != expected) {
                ++failures;
                ADD_FAILURE() << "DateToSeconds " << t.tm_year + 1900 << "-" << t.tm_mon + 1 << "-" << t.tm_mday << ": "
                              << ClockSeconds << " != " << expected;
            }
            // The expected count goes in, not ClockSeconds, so an error in DateToSeconds does not
            // spoil the check of the way back. The call overwrites ClockFields, which were filled
            // for the first half.
            SecondsToDate(expected);
            const ClockFieldSet& f = ClockFields;
            if (f.year != static_cast<uint32_t>(t.tm_year + 1900) || f.month != static_cast<uint32_t>(t.tm_mon + 1) ||
                f.day != static_cast<uint32_t>(t.tm_mday) || f.hour != static_cast<uint32_t>(t.tm_hour) ||
                f.minute != static_cast<uint32_t>(t.tm_min) || f.second != static_cast<uint32_t>(t.tm_sec)) {
                ++failures;
                ADD_FAILURE() << "SecondsToDate " << expected << " gave " << f.year << "-" << f.month << "-" << f.day << " "
                              << f.hour << ":" << f.minute << ":" << f.second;
            }
        }
    }
}

TEST_F(Clock, ClockStartsFromThePcTimeAndReadsBackWithinTheRange) {
    struct Case {
        PcLocalTime pc;
        ClockFieldSet read;
    };
    const std::vector<Case> cases = {
        {{2024, 2, 29, 13, 14, 15}, {2024, 2, 29, 13, 14, 15}},
        {{1999, 12, 31, 23, 59, 59}, {2000, 1, 1, 0, 0, 0}},   // before the range: its first second
        {{2100, 1, 1, 0, 0, 0}, {2099, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        config.clock = c.pc;
        // Reset hands config to the headless run, so the PC time has to be set before it for
        // SetClockFromPc to pick it up.
        Reset();
        SetClockFromPc();
        ReadClock();
        const ClockFieldSet& f = ClockFields;
        EXPECT_EQ((std::vector<uint32_t>{f.year, f.month, f.day, f.hour, f.minute, f.second}),
                  (std::vector<uint32_t>{c.read.year, c.read.month, c.read.day, c.read.hour, c.read.minute, c.read.second}))
            << c.pc.year;
        EXPECT_EQ(GetRtcSeconds(), ClockSeconds);
    }
    // A clock run past 2099 reads as its last second in the fields.
    SetRtcSeconds(0xFFFFFFF0u);
    // The count set here lies beyond 3155759999, the last second of 2099. Only the fields are held
    // at that second; ClockSeconds keeps the raw count.
    ReadClock();
    EXPECT_EQ(ClockFields.year, 2099u);
    EXPECT_EQ(ClockFields.second, 59u);
    EXPECT_EQ(ClockSeconds, 0xFFFFFFF0u);
}

TEST_F(Clock, PrintsDateTimesAndDurations) {
    ClockFields = {2024, 3, 5, 7, 8, 9};
    DateToSeconds();
    const uint32_t at = ClockSeconds;
    // The days of a duration are filled to two places with a blank, not a zero: 86400 + 7384
    // seconds is one day and 02:03:04, printed as " 1-02:03:04".
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { PrintDateTime(at); }, "05/03/2024-07:08:09"},
        {[] { PrintDateTime(0); }, "01/01/2000-00:00:00"},
        {[] { PrintDateTime(LastClockSecond); }, "31/12/2099-23:59:59"},
        {[] { PrintDateTime(LastClockSecond + 1); }, "31/12/2099-23:59:59"},   // never 01/01/2100
        {[] { PrintDateTime(0xFFFFFFFFu); }, "31/12/2099-23:59:59"},
        {[] { PrintDuration(86400 + 2 * 3600 + 3 * 60 + 4); }, " 1-02:03:04"},
        {[] { PrintDuration(99 * 86400 + 86399); }, "99-23:59:59"},
    };
    for (const auto& [print, text] : cases) {
        // All cases print at the same spot and TextsIn joins whatever is recorded there, so the
        // text of the case before has to go first.
        ScreenTextClear();
        GotoXY(20, 50);
        print();
        EXPECT_EQ(TextsIn(20, 50, 1, 1), text);
    }
}

// The day, month, year, hour, minute and second fields of EditDateTime.
struct DateEditCase {
    // A run of digits stands for one key press each. A field that has all its digits moves on by
    // itself, which is why "29 02 2024 11 12 13" needs no ENTER.
    const char* script;
    // It is 64 bits wide so that -1 stays apart from date-times above 2147483647 seconds, such as
    // those of 2099.
    int64_t answer;           // -1, or the seconds of the expected date-time
    bool invalidShown;
};

TEST_F(Clock, DateTimeFieldsCompleteByDigitsKeepOnEnterAndValidate) {
    ClockFields = {2023, 6, 15, 10, 20, 30};
    DateToSeconds();
    const uint32_t old = ClockSeconds;
    // This works through ClockFields and ClockSeconds and overwrites both while the table is
    // built, so the old value has to be read out before.
    auto at = [](uint32_t y, uint32_t mo, uint32_t d, uint32_t h, uint32_t mi, uint32_t s) -> int64_t {
        ClockFields = {y, mo, d, h, mi, s};
        DateToSeconds();
        return ClockSeconds;
    };
    // The day is typed before the month and year, so the date is judged as a whole at the end: "31
    // 04" and four ENTERs asks for 31/04/2023, which does not exist. A refused date and an ESC
    // both answer -1, and only the refused one shows the message.
    const std::vector<DateEditCase> cases = {
        {"29 02 2024 11 12 13", at(2024, 2, 29, 11, 12, 13), false},
        {"29 02 2023 11 12 13", -1, true},
        {"31 04 ENTER ENTER ENTER ENTER", -1, true},
        {"ENTER 07 ENTER ENTER ENTER ENTER", at(2023, 7, 15, 10, 20, 30), false},     // old day kept
        {"1 ENTER 1 ENTER 2 ENTER 3 ENTER ENTER ENTER", old, false},                   // partial digits discarded
        {"01 01 2099 23 59 59", at(2099, 1, 1, 23, 59, 59), false},                    // past the signed 32-bit range
        {"ENTER ENTER 1999 ENTER ENTER ENTER", -1, true},
        {"ENTER ENTER ENTER 24 ENTER ENTER", -1, true},
        {"15 ESC 2024 ENTER", -1, false},   // ESC in the month field ends the edit
    };
    for (const DateEditCase& c : cases) {
        Reset();
        const uint32_t clock = GetRtcSeconds();
        int64_t answer = 0;
        RunWithKeys(c.script, [&] { answer = EditDateTime(40, 100, old); });
        EXPECT_EQ(answer, c.answer) << c.script;
        // TextsIn may return several texts joined by '|', so the message is searched for and not
        // compared with the whole.
        EXPECT_EQ(TextsIn(40, 100, 1, 1).find("** INVALID TIME ** ") != std::string::npos, c.invalidShown) << c.script;
        if (c.invalidShown) {   // nothing of the old value is left beside the message
            for (size_t i = 0; i < ScreenTextCount(); ++i) {
                const ScreenTextEntry& e = ScreenTextAt(i);
                if (e.y == 100) {
                    EXPECT_EQ(ScreenTextUtf8(e), "** INVALID TIME ** ") << c.script;
                }
            }
        }
        // The clock may move on only by the headless time the script took; any other difference
        // would mean that the edit had set it.
        EXPECT_EQ(GetRtcSeconds(), clock + HeadlessNowMs() / 1000) << "the editor never sets the clock: " << c.script;
        EXPECT_FALSE(NumericMode) << c.script;
        if (c.answer >= 0) {
            EXPECT_EQ(static_cast<int64_t>(ClockSeconds), c.answer) << "ClockFields hold the answer, ready for SetClock";
        }
    }
}

// The fields sit on the printed value: what the editor leaves on the screen,
// typed digits and kept fields alike, is the value as it is printed.
TEST_F(Clock, FieldsLeaveTheValueAsItIsPrinted) {
    struct Case {
        bool duration;
        const char* script;
    };
    // One value serves both editors: 1333230 seconds is the duration 15-10:20:30 and the date-time
    // 16/01/2000-10:20:30. With "07 ENTER ENTER 09 ENTER 45" the date-time becomes
    // 07/01/2000-09:20:45, a mix of typed and kept fields.
    const uint32_t old = 15 * 86400 + 10 * 3600 + 20 * 60 + 30;
    for (const Case& c : {Case{false, "29 02 2024 11 12 13"}, Case{false, "ENTER ENTER ENTER ENTER ENTER ENTER"},
                          Case{false, "07 ENTER ENTER 09 ENTER 45"}, Case{true, "ENTER ENTER ENTER ENTER"},
                          Case{true, "15 06 07 08"}}) {
        for (uint32_t font : {Font9x10, Font9x11, Font14x16}) {
            Reset();
            SelectFont(font);
            int64_t answer = -1;
            RunWithKeys(c.script, [&] {
                GotoXY(30, 100);
                if (c.duration) PrintDuration(old);
                else PrintDateTime(old);
                answer = c.duration ? EditDuration(30, 100, old) : EditDateTime(30, 100, old);
            });
            // Stop here on a -1: cast to uint32_t below, it would print as 31/12/2099-23:59:59 in
            // a date-time case and blur the real cause.
            ASSERT_GE(answer, 0) << c.script;
            // A row has 320 cells, so this copies full rows from y 100 down over the height of the
            // selected font. It must come before the fill; a cursor block or old digit left
            // anywhere on these rows then shows up as a difference from the clean print.
            std::vector<uint32_t> edited(LcdCells.begin() + 100 * 320, LcdCells.begin() + (100 + FontHeight) * 320);
            FillRect(0, 100, 320, FontHeight, 0);
            GotoXY(30, 100);
            if (c.duration) PrintDuration(uint32_t(answer));
            else PrintDateTime(uint32_t(answer));
            EXPECT_EQ(edited, std::vector<uint32_t>(LcdCells.begin() + 100 * 320, LcdCells.begin() + (100 + FontHeight) * 320))
                << "font " << font << ": " << c.script;
        }
    }
}

TEST_F(Clock, EscInTheMonthFieldLeavesTheRemainingKeysUnread) {
    int64_t answer = 0;
    std::vector<KeyCode> after;
    RunWithKeys("15 ESC 20", [&] {
        answer = EditDateTime(40, 100, 0);
        // Numeric mode is off again after the edit, so the 2 and 0 still waiting arrive as KeyF2
        // and KeyDown and not as digits. Getting both shows that the editor took nothing after
        // ESC.
        after.push_back(GetKey());
        after.push_back(GetKey());
    });
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(after, (std::vector<KeyCode>{KeyF2, KeyDown}));
}

TEST_F(Clock, DurationFieldsValidateHoursMinutesAndSeconds) {
    const uint32_t old = 3 * 86400 + 4 * 3600 + 5 * 60 + 6;
    // Days may use both digits up to 99, while hours end at 23 and minutes and seconds at 59.
    // ENTER keeps the old part: from 3-04:05:06, "ENTER 10 ENTER ENTER" gives 3-10:05:06, which is
    // 295506 seconds. A refused value and an ESC both answer -1.
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"99 23 59 59", 99 * 86400 + 23 * 3600 + 59 * 60 + 59},
        {"ENTER 10 ENTER ENTER", 3 * 86400 + 10 * 3600 + 5 * 60 + 6},
        {"00 24 ENTER ENTER", -1},
        {"ENTER ENTER 60 ENTER", -1},
        {"ENTER ENTER ENTER 60", -1},
        {"ENTER ESC", -1},
    };
    for (const auto& [script, expected] : cases) {
        Reset();
        int32_t answer = 0;
        RunWithKeys(script, [&] { answer = EditDuration(40, 100, old); });
        EXPECT_EQ(answer, expected) << script;
    }
}

TEST_F(Clock, EditDigitsBlanksItsFieldAndRestoresTheColours) {
    GotoXY(40, 100);
    // These are the old digits that the field has to cover.
    PrintF("88");
    const uint32_t cw = CharWidth('0');
    int32_t answer = 0;
    std::vector<uint32_t> inField;
    config.onSnap = [&](uint32_t) {
        // Second cell, away from the blinking first cell: blank ink-on-field.
        for (uint32_t x = 40 + cw + 1; x < 40 + 2 * cw - 1; ++x)
            for (uint32_t y = 101; y < 100u + FontHeight - 1; ++y) inField.push_back(LcdCells[y * 320 + x]);
    };
    // The snap comes before the first digit, so the picture is taken while both cells are still
    // empty.
    RunWithKeys("snap 4 2", [&] { answer = EditDigits(40, 100, 2); });
    EXPECT_EQ(answer, 42);
    // The 88 was printed in colour 1 on 0, so a cell still at 0 would mean that the field had not
    // been blanked there.
    EXPECT_EQ(inField, std::vector<uint32_t>(inField.size(), 1u)) << "the old digits do not show through";
    EXPECT_EQ(ForegroundColour, 1u);
    EXPECT_EQ(BackgroundColour, 0u);
    EXPECT_FALSE(NumericMode);
}

TEST_F(Clock, StatusLineShowsTheClockOnceASecondAndKeepsTheTextState) {
    config.clock = {2024, 2, 29, 23, 59, 58};
    Reset();
    SetClockFromPc();

    DrawStatusLine();   // mode 0: nothing in rows 0..8
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 320; ++x) ASSERT_EQ(GetPixel(x, y), 0u) << x << "," << y;

    // Font, cursor and colours are set unlike the defaults because the line can be redrawn during
    // any key wait, in the middle of other drawing. The caller's next text must come out as if
    // nothing had happened.
    SelectFont(Font14x16);
    GotoXY(100, 120);
    SetInverseColours();
    // Setting the mode draws the line at once; no key wait comes before the checks.
    SetStatusLineMode(1);
    EXPECT_EQ(TextsIn(1, 0, 1, 1), "29/02/2024-23:59:58");
    EXPECT_EQ(TextsIn(218, 0, 1, 1), "Batt:");
    EXPECT_EQ(CurrentFont, static_cast<uint32_t>(Font14x16));
    EXPECT_EQ(FontHeight, 16u);
    EXPECT_EQ(TextCursorX, 100u);
    EXPECT_EQ(TextCursorY, 120u);
    EXPECT_EQ(ForegroundColour, 0u);
    EXPECT_EQ(BackgroundColour, 1u);

    // The line is redrawn while GetKey waits. From 23:59:58 on the leap day, 2.5 seconds cross
    // midnight, so the last whole second shown is the first of 1 March.
    RunWithKeys("wait:2500 ESC", [] { GetKey(); });
    EXPECT_EQ(TextsIn(1, 0, 1, 1), "01/03/2024-00:00:00");

    // The clock runs on past the end of 2099; the status line stops there.
    SetRtcSeconds(LastClockSecond - 1);
    // Starting at 23:59:58 on the last day, the wait would carry the line into 2100 if it did not
    // stop.
    RunWithKeys("wait:3500 ESC", [] { GetKey(); });
    EXPECT_EQ(TextsIn(1, 0, 1, 1), "31/12/2099-23:59:59");
}

}  // namespace

// The status line redrawn in place over what it left must show what clearing
// its rows and drawing it whole shows: over seconds and a jump of the clock,
// figures growing and shrinking, a figure gone, and other drawing on its rows.
const char* BatteryShown = ">95%";
// The figures are file-level variables because the steps below are plain function pointers, which
// take only lambdas without captures.
int32_t MemoryShown = 100;
bool MemoryFigure = true;

TEST_F(Clock, StatusLineRedrawnInPlaceShowsWhatAWholeRedrawShows) {
    config.clock = {2026, 12, 18, 9, 59, 57};
    Reset();
    SetClockFromPc();
    BatteryShown = ">95%";
    MemoryShown = 100;
    // The battery callback prints its own text, while the memory callback returns a number for the
    // status line to print. A null freeMemoryPercent leaves that figure out, as a later step does.
    StatusFigures = {[] { PutString(BatteryShown); }, [] { return MemoryShown; }};
    SetStatusLineMode(1);

    struct Step {
        const char* what;
        void (*change)();
        // A check ends with a whole redraw. Skipping it after the first step makes the second step
        // draw over a line that was itself updated in place.
        bool check;   // compare with a whole redraw after this step
    };
    const Step steps[] = {
        {"a second", [] { SetRtcSeconds(GetRtcSeconds() + 1); }, false},
        {"two seconds in place", [] { SetRtcSeconds(GetRtcSeconds() + 1); }, true},
        {"the hour turns", [] { SetRtcSeconds(GetRtcSeconds() + 1); }, true},
        {"a jump of days", [] { SetRtcSeconds(GetRtcSeconds() + 40 * 86400 + 3333); }, true},
        // Glyphs left in their places, drawn over by something else.
        {"a bar inverted on its rows", [] { InvertRect(8, 0, 30, 4); }, true},
        {"a pixel on its rows", [] { SetPixel(230, 3, 1); }, true},
        {"a line on its rows", [] { DrawHLine(100, 8, 50, 1); }, true},
        {"the battery figure shorter", [] { BatteryShown = "7%"; }, true},
        {"and longer", [] { BatteryShown = "???"; }, true},
        {"the memory figure shorter", [] { MemoryShown = 5; }, true},
        {"the memory figure gone", [] { StatusFigures.freeMemoryPercent = nullptr; }, true},
        {"and back", [] { StatusFigures.freeMemoryPercent = [] { return MemoryShown; }; }, true},
        {"a fill on its rows", [] { FillRect(40, 2, 200, 5, 1); }, true},
        {"text on its rows", [] {
             SelectFont(Font14x16);
             GotoXY(150, 0);
             PutString("XX");
             SelectFont(Font6x9);
         }, true},
    };
    auto rows = [] {
        std::vector<uint32_t> cells;
        for (int32_t y = 0; y < StatusLineHeight; ++y)
            for (int32_t x = 0; x < LcdWidth; ++x) cells.push_back(GetPixel(x, y));
        return cells;
    };
    for (const Step& step : steps) {
        step.change();
        DrawStatusLine();
        if (!step.check) continue;
        // The cells are copied before the fill. Neither the figures nor the clock is set between
        // the two draws, so any difference comes from the way the line was drawn.
        const std::vector<uint32_t> inPlace = rows();
        FillRect(0, 0, LcdWidth, StatusLineHeight, 0);   // a whole redraw of the same figures
        DrawStatusLine();
        EXPECT_EQ(inPlace, rows()) << step.what;
    }
}
