// The velocity page, its exits, the calculation by known distance and the
// distance entry field.
#include "tdr_fixture.h"
#include "../../firmware/keypad/keypad.h"
#include <cstring>
#include <vector>

namespace {

using Velocity = TdrTest;

// The velocity records hold tenths: 1000 in HalfVelocity is 100.0 m/us and 667 in Vop is 66.7 %.
// The expected values below are written in that form.
constexpr ParamId HalfVelocity = ParamIdVHalf, Vop = ParamIdVop;
constexpr ParamId CableType = ParamIdCableType, CableDiameter = ParamIdCableDiameter;

// Writes straight into the record's text buffer, and strcpy checks no length, so the type must fit
// there with its terminating zero.
void SetCableIdentity(const char* type, uint32_t diameter) {
    std::strcpy(ParamTextBuffer(CableType), type);
    ParamSet(CableDiameter, diameter);
}
// Both halves must be gone, the text empty and the diameter at NoValue. A negated result therefore
// means that at least one of them is left.
bool CableIdentityCleared() {
    return ParamTextBuffer(CableType)[0] == 0 && ParamFixedValue(ParamGet(CableDiameter)) == NoValue;
}

TEST_F(Velocity, PageShowsTheValueWithTheLimitsOfUnitAndCable) {
    struct Case {
        uint32_t unit, cable;
        const char *title, *value, *unitText;
    };
    const Case cases[] = {
        {OptPvUnitVHalf, OptCableNonLoaded, "HALF PROPAGATION VELOCITY  V/2", " 100.0m/us  (45 to 149)", "m/us"},
        {OptPvUnitVHalf, OptCableLoaded, "HALF PROPAGATION VELOCITY  V/2", " 10.0m/us  (1.2 to 30)", "m/us"},
        {OptPvUnitVop, OptCableNonLoaded, "VELOCITY OF PROPAGATION (VOP)", " 66.7%  (30 to 99.9)", "x100%"},
        {OptPvUnitVop, OptCableLoaded, "VELOCITY OF PROPAGATION (VOP)", "  6.7%  (0.8 to 20)", "x100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Fresh();
        ParamSet(ParamIdPvUnit, c.unit);
        ParamSet(ParamIdCable, c.cable);
        // Runs after unit and cable are set, so that the values which depend on them are settled
        // before the page reads them.
        ParamsInit(false);
        // ENTER ends the page, and the checks below read what it left on the screen.
        ASSERT_TRUE(Play("wait:300 ENTER", [] { RunVelocityPage(); }));
        EXPECT_TRUE(OnScreen(c.title));
        EXPECT_EQ(RowText(118, 140, LcdWidth), c.value);
        // The unit of the formula is whole and inside the frame, a blank
        // column clear of its line at x 317.
        bool found = false;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            // The unit may also stand further down beside the value, so only texts in the top 60
            // rows count as part of the formula.
            if (ScreenTextUtf8(e) != c.unitText || e.y > 60) continue;
            found = true;
            // x + w is the first column after the text. With 316 as the limit the text ends at
            // column 315 at the latest, which keeps 316 blank before the line at 317.
            EXPECT_LE(e.x + e.w, 316);
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(TextAtUtf8(2, 211), c.cable == OptCableLoaded ? "LOADED" : "NON-LOADED");
    }
}

TEST_F(Velocity, EditStoresATypedValueAndAsksAgainOutsideTheLimits) {
    struct Case {
        uint32_t unit;
        const char* keys;
        ParamId param;
        uint32_t stored;
    };
    // A refused number keeps the entry open, so the next digits in the same string answer the
    // repeated question. After an empty or cancelled entry the page is still up, and the last
    // ENTER is what leaves it.
    const Case cases[] = {
        {OptPvUnitVop, "667 ENTER", Vop, 667},                        // 66.7 %, not 666
        {OptPvUnitVHalf, "667 ENTER", HalfVelocity, 667},
        {OptPvUnitVHalf, "12 ENTER 950 ENTER", HalfVelocity, 950},     // 1.2 is below 45
        {OptPvUnitVHalf, "1500 ENTER 1490 ENTER", HalfVelocity, 1490}, // 150.0 is above 149
        {OptPvUnitVHalf, "ENTER ENTER", HalfVelocity, 1000},           // nothing typed: back to the page
        {OptPvUnitVHalf, "95 ESC ENTER", HalfVelocity, 1000},          // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Fresh();
        ParamSet(ParamIdPvUnit, c.unit);
        ParamsInit(false);
        // Gives the page a cable to forget. Each case leaves by ENTER, so the identity must go
        // even where no new velocity was stored.
        SetCableIdentity("A2Y", 35);
        ASSERT_TRUE(Play(std::string("F2 ") + c.keys, [] { RunVelocityPage(); }));
        EXPECT_EQ(ParamGet(c.param), c.stored);
        EXPECT_TRUE(CableIdentityCleared());
        // The entry must switch numeric mode off however it ended, or the next screen would still
        // read its keys as digits.
        EXPECT_FALSE(NumericMode);
    }
}

TEST_F(Velocity, EscUndoesACableToggleAndOtherExitsForgetTheLibraryCable) {
    struct Case {
        const char* keys;
        uint32_t cable, range, pulse;
        bool traceValid, identityKept;
    };
    const Case cases[] = {
        {"F1 F1 ESC", OptCableNonLoaded, OptRange3200m, OptPulse600ns, true, true},
        {"F1 ESC", OptCableNonLoaded, OptRange3200m, OptPulse600ns, true, true},
        {"F1 F1 ENTER", OptCableNonLoaded, OptRange3200m, OptPulse600ns, true, false},   // PULSE and RANGE come back
        {"F1 ENTER", OptCableLoaded, OptRange32000m, OptPulse330us, false, false},        // a new time base: the trace is gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Fresh();
        ParamSet(ParamIdPulse, OptPulse600ns);   // "600 ns" at "3200 m"
        // Differs from the default of 1000, so a page that merely reset the velocity would be
        // caught. The value must survive even the change to a loaded cable, which uses a velocity
        // record of its own.
        ParamSet(HalfVelocity, 1234);
        ParamsInit(false);
        SetCableIdentity("A2Y", 35);
        // Set by hand, as no trace is acquired here. Only a real change of cable may drop it;
        // toggling twice ends on the same time base and keeps it.
        Traces.traceValid = true;
        ASSERT_TRUE(Play(c.keys, [] { RunVelocityPage(); }));
        EXPECT_EQ(ParamGet(ParamIdCable), c.cable);
        EXPECT_EQ(ParamGet(ParamIdRange), c.range);
        EXPECT_EQ(ParamGet(ParamIdPulse), c.pulse);
        EXPECT_EQ(ParamGet(HalfVelocity), 1234u);
        EXPECT_EQ(Traces.traceValid, c.traceValid);
        EXPECT_EQ(!CableIdentityCleared(), c.identityKept);
        // The offered pulses are those of the range the screen will step in.
        EXPECT_GE(IdListIndexOf(ParamChoices(ParamIdPulse), ParamGet(ParamIdPulse)), 0);
        // Toggling away and back must restore the list of pulses too, not just the chosen one. The
        // loaded case ends at another range, so it has no part in this check.
        if (c.cable == OptCableNonLoaded) {
            EXPECT_EQ(ParamChoices(ParamIdPulse)[0], OptPulse3us);   // "3 us" first at 3200 m
        }
    }
}

// One sample is 2 m here, and 2274 m at 100.0 m/us take 22.74 us. The limits 45 and 149 m/us times
// that give 1023 and 3388 m. A true distance of 2000 m gives 2000 / 22.74 = 87.95, stored rounded
// as 880.
TEST_F(Velocity, KnownDistanceToTheCursorGivesTheNewVelocity) {
    // Cursor on the reflection of a 3200 m trace at V/2 = 100.0 m/us: 2274 m.
    View.cursor = 1137;
    std::string acceptable;
    bool onCalculationPage = false;
    // The texts must be caught while the calculation page is up, because the screen is back on the
    // trace by the time RunScreen returns.
    config.onSnap = [&](uint32_t) {
        acceptable = RowText(210, 150, LcdWidth);
        onCalculationPage = OnScreen("DISTANCE TO CURSOR:");
    };
    ASSERT_TRUE(RunScreen(OptModeL1Continuous, "F2 wait:300 F3 wait:500 snap 2000 ENTER wait:1000 ESC"));
    EXPECT_TRUE(onCalculationPage);
    EXPECT_EQ(acceptable, "   1023 to    3388 m");
    EXPECT_EQ(ParamGet(HalfVelocity), 880u);   // 88.0 m/us
    EXPECT_NEAR(CurrentVelocity(), 88.0, 1e-9);
    EXPECT_TRUE(OnScreen("MODE"));             // back on the TDR screen
    EXPECT_TRUE(CableIdentityCleared());
}

// 2000 m at 100.0 m/us take 20 us, so 500 and 3000 m fall outside 900 to 2980 m and are refused,
// while 1800 m gives 90.0 m/us, stored as 900. Giving up with ESC keeps the old velocity. In the
// last case the cursor stands at 0, so there is no distance to it wherever the marker is.
TEST_F(Velocity, DistanceOutsideTheAcceptableRangeIsAskedAgain) {
    struct Case {
        int32_t cursor, marker;
        const char* keys;
        uint32_t stored;
    };
    const Case cases[] = {
        // Between cursor and marker: 1000 samples, 2000 m, acceptable 900 to 2980 m.
        {1137, 137, "F4 wait:300 500 ENTER wait:300 3000 ENTER wait:300 1800 ENTER", 900},
        {1137, 137, "F4 wait:300 500 ENTER wait:300 ESC", 1000},
        // Cursor and marker on one sample: no distance, no velocity.
        {600, 600, "F4 wait:300 100 ENTER wait:300 0 ENTER wait:300 ESC", 1000},
        {0, 900, "F3 wait:300 100 ENTER wait:300 ESC", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Fresh();
        View.cursor = c.cursor;
        View.marker = c.marker;
        ASSERT_TRUE(Play(c.keys, [&] {
            // The page runs without the TDR screen around it, so the step for the current zoom is
            // set here first.
            View.step = ZoomStep();
            RunVelocityPage();
        }));
        EXPECT_EQ(ParamGet(HalfVelocity), c.stored);
    }
}

// The result is the typed digits as a whole number; the decimals only place the point on the
// display, so 12345 with two decimals shows 123.45. A typed zero is a valid 0, while an empty
// field or ESC gives KnownDistanceNone.
TEST_F(Velocity, DistanceFieldTakesFiveDigits) {
    struct Case {
        const char* keys;
        uint32_t decimals;
        int32_t result;
        const char* shown;   // the field just before the last key
    };
    const Case cases[] = {
        {"12345 wait:1500 snap ENTER", 2, 12345, " 123.45"},
        {"123456 wait:1500 snap ENTER", 0, 12345, "  12345"},   // a sixth digit is ignored
        {"F4 5 wait:1500 snap ENTER", 1, 5, "    0.5"},         // DEL on an empty field
        {"0 0 wait:1500 snap ENTER", 0, 0, "      0"},
        {"12 F4 3 wait:1500 snap ENTER", 0, 13, "     13"},
        {"wait:300 snap ENTER", 0, KnownDistanceNone, "<none>"},
        {"12 wait:1500 snap ESC", 0, KnownDistanceNone, "     12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Fresh();
        std::string shown;
        config.onSnap = [&](uint32_t) { shown = TextAtUtf8(200, 190); };
        // No typed case expects 99, so a result that was never assigned shows up.
        int32_t result = 99;
        ASSERT_TRUE(Play(c.keys, [&] { result = EnterKnownDistance(c.decimals, 200, 190); }));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(NumericMode);
        // The field must hand back black on white after ENTER and ESC alike, or later text would
        // come out in its colours.
        EXPECT_EQ(ForegroundColour, 1u);
        EXPECT_EQ(BackgroundColour, 0u);
    }
}

// The expected counts are the digits of the limit larger in magnitude plus two, at most ten: -10
// gives 2 + 2 = 4 and 9999999 gives 7 + 2 = 9. INT32_MIN would give 12 and is held at ten; its
// magnitude does not fit an int32_t, so plain negation cannot supply it.
TEST(VelocityDigits, DigitCountGrowsWithTheLimits) {
    EXPECT_EQ(DigitCount(0, 9), 3u);
    EXPECT_EQ(DigitCount(-10, 5), 4u);
    EXPECT_EQ(DigitCount(0, 99999), 7u);
    EXPECT_EQ(DigitCount(0, 9999999), 9u);
    EXPECT_EQ(DigitCount(0, 10000000), 10u);
    EXPECT_EQ(DigitCount(INT32_MIN, 0), 10u);
}

}  // namespace
